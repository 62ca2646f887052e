/*
 * Calls onTriggerEnter directly with chosen parts, so no physics has to bring the cars together,
 * and checks the damage, wrecks, enemy counter and clock that follow. The handler sits on a part
 * of the player's car and receives a part of an enemy. Wrecks, health and releases are checked
 * right after the contact, while the counting of a wrecked enemy is checked after a further frame,
 * once its car is destroyed. Wrecking and retiring through deactivateEnemyAI feed the same
 * GameManager counters, so several tests combine the two.
 */
#include <gtest/gtest.h>

#include "game/combat/carDamageHandler.h"
#include "tests/game/combat/combat_fixture.h"

using namespace game;

namespace {

using combat_testing::CombatTest;

// A part volume on the player's car with a handler, touched by part volumes of an enemy car.
class PartDamageTest : public CombatTest {
protected:
    carDamageHandler& playerPart(const std::string& name) {
        engine::BoxCollider& volume = part(playerCar(), name, "Player");
        auto& handler = volume.gameObject().addComponent<carDamageHandler>();
        handler.once = true;  // a latch left set in the scene data is cleared at start
        // The handler starts in this frame. Without it, the latch set above would still be set at
        // the first contact.
        frames(1);
        return handler;
    }
};

TEST_F(PartDamageTest, PairingOfPartNamesDecidesTheDamageToBothCars) {
    struct Case {
        const char* own;
        const char* other;
        const char* otherTag;
        float toEnemy;
        float toPlayer;
    };
    // The own part comes first: 1 against 3 takes 4 from the enemy and 3 from the player, leaving
    // 96 and 97. The pair 2 and 3, the name 5 and a part not tagged Enemy cost neither car
    // anything.
    for (const Case& c : {Case{"1", "1", "Enemy", 1, 1}, Case{"1", "3", "Enemy", 4, 3},
                          Case{"4", "1", "Enemy", 3, 1}, Case{"2", "3", "Enemy", 0, 0},
                          Case{"1", "1", "Untagged", 0, 0}, Case{"1", "5", "Enemy", 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.own << "/" << c.other << " " << c.otherTag);
        // The expected values count down from 100, so each case needs a new level with unhurt
        // cars.
        play();
        carDamageHandler& handler = playerPart(c.own);
        handler.onTriggerEnter(part(enemy(0, 0), c.other, c.otherTag));
        EXPECT_FLOAT_EQ(health(enemy(0, 0)).currentHealth, 100.0f - c.toEnemy);
        EXPECT_FLOAT_EQ(health(playerCar()).currentHealth, 100.0f - c.toPlayer);
    }
}

TEST_F(PartDamageTest, AVolumeAppliesOneContactPerSecond) {
    play();
    carDamageHandler& handler = playerPart("1");
    engine::BoxCollider& nose = part(enemy(0, 0), "1", "Enemy");
    handler.onTriggerEnter(nose);
    seconds(0.9f);
    handler.onTriggerEnter(nose);
    EXPECT_FLOAT_EQ(health(enemy(0, 0)).currentHealth, 99.0f)
        << "the second contact came within 1 s";
    // Now 1.1 s have passed since the first contact but only 0.2 s since the second. A hit here
    // shows that a contact turned away does not restart the wait.
    seconds(0.2f);
    handler.onTriggerEnter(nose);
    EXPECT_FLOAT_EQ(health(enemy(0, 0)).currentHealth, 98.0f);
}

TEST_F(PartDamageTest, DeadEnemyIsWreckedOnceAndCountedWhenDestroyed) {
    play();
    carDamageHandler& front = playerPart("1");
    // Each handler keeps its own one-second wait. A second contact on the same handler would be
    // stopped by that wait and would not show that a dying car is left alone.
    carDamageHandler& side = playerPart("2");
    engine::GameObject& car = enemy(0, 0);
    car.transform().setPosition({5, 0.6f, 7});
    health(car).currentHealth = 0.0f;
    front.onTriggerEnter(part(car, "2", "Enemy"));
    side.onTriggerEnter(part(car, "1", "Enemy"));
    EXPECT_EQ(wrecks(), 1) << "a car already on its way out is not wrecked twice";
    const engine::GameObject* wreckObject = app.scene().find("wreck");
    ASSERT_NE(wreckObject, nullptr);
    EXPECT_EQ(wreckObject->transform().position(), glm::vec3(5, 0.6f, 7));
    // The car is destroyed in this frame. Only then is the enemy counted and its entry in the
    // level's list empty.
    frames(1);
    EXPECT_EQ(GameManager::Instance().enemyCounter, 1);
    EXPECT_EQ(controller().levelEnemies[0].eachLevelEnemies[0].get(), nullptr);
}

// Wrecks release the next parked car as retirements do: a level whose two hunters are both
// wrecked goes on instead of standing still with its parked cars.
TEST_F(PartDamageTest, AWreckedHunterReleasesTheNextParkedCarButARetiredOneDoesNot) {
    // Of the four cars, 0 and 1 hunt while 2 and 3 are parked. Wrecking 0 releases 2 and moves
    // nextAICarNumber to 3; retiring 1 then releases 3 and moves it to 4.
    play({.enemiesInPlayedSet = 4});
    carDamageHandler& front = playerPart("1");
    health(enemy(0, 0)).currentHealth = 0.0f;
    front.onTriggerEnter(part(enemy(0, 0), "2", "Enemy"));
    // The release happens within the contact itself, so it is checked before any frame runs.
    EXPECT_TRUE(enemy(0, 2).compareTag("Enemy"));
    EXPECT_TRUE(enemy(0, 2).child(0)->activeSelf());
    EXPECT_EQ(GameManager::Instance().nextAICarNumber, 3);
    frames(1);
    EXPECT_EQ(GameManager::Instance().enemyCounter, 1);

    damage().deactivateEnemyAI(enemy(0, 1));
    ASSERT_EQ(GameManager::Instance().nextAICarNumber, 4);
    // The same handler took the first contact, so its one-second wait must run out before it acts
    // again.
    seconds(1.1f);
    health(enemy(0, 1)).currentHealth = 0.0f;
    front.onTriggerEnter(part(enemy(0, 1), "2", "Enemy"));
    frames(1);
    // One count comes from the wreck of car 0 and one from the retirement of car 1, so wrecking
    // car 1 must leave the total at 2.
    EXPECT_EQ(GameManager::Instance().enemyCounter, 2) << "a retired car is not counted again";
}

// A parked car cannot be touched, hurt or counted until it is released.
TEST_F(PartDamageTest, AParkedCarIsOutOfPlayUntilReleased) {
    play({.enemiesInPlayedSet = 4});
    engine::GameObject& parked = enemy(0, 2);
    for (engine::GameObject* child : parked.children()) {
        EXPECT_FALSE(child->activeSelf()) << child->name();
    }
    EXPECT_FALSE(parked.getComponent<engine::Collider>()->enabled());
    // Retiring a hunter is the trigger: it must undo every part of the parked state, the children,
    // the collider and the tag.
    damage().deactivateEnemyAI(enemy(0, 0));
    for (engine::GameObject* child : parked.children()) {
        EXPECT_TRUE(child->activeSelf()) << child->name();
    }
    EXPECT_TRUE(parked.getComponent<engine::Collider>()->enabled());
    EXPECT_TRUE(parked.compareTag("Enemy"));
}

// A parked entry that is gone is skipped: the release never fails inside a contact.
TEST_F(PartDamageTest, AGoneParkedCarIsSkippedByTheRelease) {
    play({.enemiesInPlayedSet = 4});
    app.scene().destroy(enemy(0, 2));
    // The frame completes the destruction, so the release meets an empty entry at 2, goes on to 3
    // and leaves nextAICarNumber at 4.
    frames(1);
    EXPECT_NO_THROW(damage().deactivateEnemyAI(enemy(0, 0)));
    EXPECT_TRUE(enemy(0, 3).compareTag("Enemy"));
    EXPECT_EQ(GameManager::Instance().nextAICarNumber, 4);
}

TEST_F(PartDamageTest, DestroyedEnemyThatWasAlreadyRetiredIsNotCountedAgain) {
    play();
    engine::GameObject& car = enemy(0, 0);
    damage().deactivateEnemyAI(car);
    // A retirement is counted at once, without a frame, so the counter already stands at 1 before
    // the wreck.
    ASSERT_EQ(GameManager::Instance().enemyCounter, 1);
    health(car).currentHealth = 0.0f;
    playerPart("1").onTriggerEnter(part(car, "3", "Enemy"));
    frames(1);
    EXPECT_EQ(wrecks(), 1);
    EXPECT_EQ(GameManager::Instance().enemyCounter, 1);
}

TEST_F(PartDamageTest, DeadPlayerPartContactLosesTheLevelAndWrecksTheCarOnce) {
    gameControler& level = play();
    carDamageHandler& handler = playerPart("1");
    health(playerCar()).currentHealth = 0.0f;
    // A speed of 50 is above the player's threshold of 30, so the same contact that loses the
    // level also slows the clock. This lets the test see the clock return to 1 as soon as the car
    // is gone, before the burst's usual second is over.
    setSpeed(playerCar(), 50.0f);
    handler.onTriggerEnter(part(enemy(0, 0), "1", "Enemy"));
    EXPECT_EQ(app.time().timeScale, 0.2f);
    EXPECT_TRUE(level.gameOver);
    EXPECT_TRUE(app.log().contains("PlayerDead"));
    EXPECT_EQ(wrecks(), 1);
    frames(1);
    EXPECT_EQ(level.playerCar(), nullptr);
    EXPECT_EQ(app.time().timeScale, 1.0f) << "the burst of a wrecked car does not outlive it";
    seconds(1.1f);
    EXPECT_TRUE(popup(2).activeSelf());
}

TEST_F(PartDamageTest, DeadPlayerAfterTheLossIsNotWreckedAgain) {
    gameControler& level = play();
    carDamageHandler& handler = playerPart("1");
    // The loss is set by hand, so the contact with a dead car arrives when the level is already
    // over.
    level.gameOver = true;
    health(playerCar()).currentHealth = -1.0f;
    handler.onTriggerEnter(part(enemy(0, 0), "1", "Enemy"));
    EXPECT_EQ(wrecks(), 0);
    EXPECT_FALSE(app.log().contains("PlayerDead"));
}

TEST_F(PartDamageTest, PartContactsSlowTimeByTheirOwnThresholdsWithOrWithoutAPower) {
    struct Case {
        float player;
        float enemy;
        bool slowed;
    };
    // Both thresholds are exclusive and either one is enough: 30 and 60 together leave the clock
    // at 1, while 31 for the player alone or 61 for the enemy alone sets it to 0.2.
    for (const Case& c : {Case{30, 60, false}, Case{31, 0, true}, Case{0, 61, true}}) {
        SCOPED_TRACE(testing::Message() << c.player << " " << c.enemy);
        gameControler& level = play();
        ASSERT_FALSE(level.powerInUse);
        carDamageHandler& handler = playerPart("1");
        setSpeed(playerCar(), c.player);
        setSpeed(enemy(0, 0), c.enemy);
        handler.onTriggerEnter(part(enemy(0, 0), "1", "Enemy"));
        EXPECT_EQ(app.time().timeScale, c.slowed ? 0.2f : 1.0f);
        seconds(1.1f);
        EXPECT_EQ(app.time().timeScale, 1.0f);
    }
}

// A hard hit in the frame that froze the game on its result (or a pause) neither slows nor
// restores the clock: the frozen game stays frozen. Before, the burst set 0.2 over the freeze and
// its restore set 1, and a lost level ran on with no result until the run timed out.
TEST_F(PartDamageTest, AFrozenGameStaysFrozenThroughAHardHit) {
    play();
    carDamageHandler& handler = playerPart("1");
    setSpeed(playerCar(), 80.0f);
    app.time().timeScale = 0.0f;
    handler.onTriggerEnter(part(enemy(0, 0), "1", "Enemy"));
    EXPECT_EQ(app.time().timeScale, 0.0f);
    // The restore is called directly, so the check does not hang on a delay that may not run out
    // while the clock stands still.
    handler.correctTimeScale();
    EXPECT_EQ(app.time().timeScale, 0.0f);
}

}  // namespace
