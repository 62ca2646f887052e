/*
 * Calls the damage component's collision handler with hand-made contacts and checks health, tags,
 * the retired count, the level result and the time scale. Speeds are written straight into the
 * controllers before a contact, so each case controls exactly what the handler reads. Health and
 * counters carry over between contacts within a test, so later expectations build on earlier ones,
 * until play() sets up the level again.
 */
#include <gtest/gtest.h>

#include "tests/game/combat/combat_fixture.h"

namespace {

using combat_testing::CombatTest;
using combat_testing::GameplayOptions;
using combat_testing::PlayMode;

class CollisionDamageTest : public CombatTest {};

TEST_F(CollisionDamageTest, DamageScalesWithTheSpeedShareOfEachCarAndOneContactHurtsBoth) {
    play();
    engine::GameObject& enemy = this->enemy(0, 0);
    drive(enemy).maxSpeed = 80.0f;
    setSpeed(enemy, 40.0f);
    setSpeed(playerCar(), 60.0f);
    damage().onCollisionEnter(contactWith(enemy));
    // The enemy drives at 40 of 80, so it deals half of 10 and leaves 95. The player's share is
    // 0.75 of 20, which leaves the enemy 85.
    EXPECT_FLOAT_EQ(health(playerCar()).currentHealth, 100.0f - 0.5f * enemyRate);
    EXPECT_FLOAT_EQ(health(enemy).currentHealth, 100.0f - 0.75f * playerRate);

    // 120 of 80 is a share of 1.5, so the player loses 15 and drops from 95 to 80. The player
    // stands still and deals nothing, so the enemy stays at 85.
    setSpeed(enemy, 120.0f);
    setSpeed(playerCar(), 0.0f);
    damage().onCollisionEnter(contactWith(enemy));
    EXPECT_FLOAT_EQ(health(playerCar()).currentHealth, 95.0f - 1.5f * enemyRate)
        << "above its top speed a car deals more than the full rate";
    EXPECT_FLOAT_EQ(health(enemy).currentHealth, 85.0f);

    // Dividing by this top speed would have no finite result; the contact must cost the plain 10
    // instead, from 80 to 70.
    drive(enemy).maxSpeed = 0.0f;
    setSpeed(enemy, 10.0f);
    damage().onCollisionEnter(contactWith(enemy));
    EXPECT_FLOAT_EQ(health(playerCar()).currentHealth, 80.0f - enemyRate)
        << "a car without a top speed deals the full rate, not an endless one";
}

TEST_F(CollisionDamageTest, SlowContactsChangeNothingEvenForDeadCars) {
    play();
    engine::GameObject& enemy = this->enemy(0, 0);
    health(enemy).currentHealth = 0.0f;
    health(playerCar()).currentHealth = 0.0f;
    // At 3 each the contact is too slow to count, so neither dead car is retired or ends the
    // level. The retirement test below shows that 4 on the player's car is enough.
    setSpeed(enemy, 3.0f);
    setSpeed(playerCar(), 3.0f);
    damage().onCollisionEnter(contactWith(enemy));
    EXPECT_TRUE(enemy.compareTag("Enemy"));
    EXPECT_EQ(GameManager::Instance().enemyCounter, 0);
    EXPECT_FALSE(controller().gameOver);
}

TEST_F(CollisionDamageTest, OnlyTaggedEnemyCarsWithTheirOwnControllerCount) {
    play({.enemiesInPlayedSet = 3});
    // The first two enemies start active and the third waits parked, so it must be ignored despite
    // both cars doing 80.
    engine::GameObject& parked = enemy(0, 2);
    setSpeed(parked, 80.0f);
    setSpeed(playerCar(), 80.0f);
    damage().onCollisionEnter(contactWith(parked));
    EXPECT_EQ(health(playerCar()).currentHealth, 100.0f) << "a parked car is untagged";
    EXPECT_EQ(health(parked).currentHealth, 100.0f);

    // The contact names the body child instead of the car root, and the handler must not climb to
    // the parent to find a controller.
    engine::GameObject& body = *enemy(0, 0).child(0);
    setSpeed(enemy(0, 0), 80.0f);
    damage().onCollisionEnter(contactWith(body));
    EXPECT_EQ(health(playerCar()).currentHealth, 100.0f)
        << "an object without a controller of its own ends the contact";
    EXPECT_EQ(health(enemy(0, 0)).currentHealth, 100.0f);
}

TEST_F(CollisionDamageTest, DeadEnemyRammedIsRetiredCountedAndReleasesParkedCarsInOrder) {
    play({.enemiesInPlayedSet = 5});
    const GameManager& state = GameManager::Instance();
    for (int retired = 0; retired < 4; ++retired) {
        SCOPED_TRACE(retired);
        engine::GameObject& car = enemy(0, retired);
        health(car).currentHealth = 0.0f;
        // The dead car stands still, so the player's speed of 4 alone makes the contact count.
        setSpeed(car, 0.0f);
        setSpeed(playerCar(), 4.0f);
        damage().onCollisionEnter(contactWith(car));
        EXPECT_TRUE(car.compareTag("Untagged"));
        EXPECT_FALSE(car.child(0)->activeSelf());
        EXPECT_FALSE(drive(car).canControl);
        EXPECT_FALSE(drive(car).engineRunning);
        engine::GameObject* effect = car.findChild("deathParticle");
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->transform().localPosition(), glm::vec3(0, 1, 0));
        EXPECT_EQ(state.enemyCounter, retired + 1);
        // Two cars are active from the start, so the first retirement releases index 2 and the
        // third releases index 4. The fourth would need index 5, past the end of five cars.
        const int released = retired + 2;
        if (released < 5) {
            engine::GameObject& next = enemy(0, released);
            EXPECT_TRUE(next.compareTag("Enemy"));
            EXPECT_TRUE(next.child(0)->activeSelf());
            EXPECT_TRUE(drive(next).canControl && drive(next).engineRunning);
            EXPECT_FALSE(next.getComponent<engine::Rigidbody>()->kinematic());
        }
    }
    EXPECT_EQ(state.nextAICarNumber, 5) << "later retirements release nobody";

    // The player's speed is still 4 here, so the missing tag is what stops the contact, not
    // slowness.
    damage().onCollisionEnter(contactWith(enemy(0, 0)));
    EXPECT_EQ(state.enemyCounter, 4) << "a retired car is untagged, so not counted again";
}

TEST_F(CollisionDamageTest, RetirementReleasesNobodyFromAShortListAndWakesFreeModeCars) {
    play({.enemiesInPlayedSet = 2});
    // Both cars of a set of two are already active, so the next number stays at 2 with nobody to
    // release.
    damage().deactivateEnemyAI(enemy(0, 0));
    EXPECT_EQ(GameManager::Instance().nextAICarNumber, 2);

    play({.mode = PlayMode::Free, .enemiesInPlayedSet = 3});
    engine::GameObject& parked = enemy(gameControler::freeModeSet, 2);
    // In free mode a parked car is inactive as a whole, so its release must switch on the root
    // object too.
    ASSERT_FALSE(parked.activeSelf());
    damage().deactivateEnemyAI(enemy(gameControler::freeModeSet, 0));
    EXPECT_TRUE(parked.activeSelf());
    EXPECT_TRUE(parked.compareTag("Enemy"));
}

TEST_F(CollisionDamageTest, DeadPlayerHitByAMovingEnemyLosesTheLevelOnce) {
    gameControler& level = play();
    // Health below zero counts as dead just as zero does.
    health(playerCar()).currentHealth = -5.0f;
    setSpeed(enemy(0, 0), 10.0f);
    damage().onCollisionEnter(contactWith(enemy(0, 0)));
    EXPECT_TRUE(level.gameOver);
    EXPECT_TRUE(app.log().contains("PlayerGame Over"));
    EXPECT_NE(playerCar().findChild("deathParticle"), nullptr);
    // A second moving enemy hits the car that has already lost, which would log the message again
    // if the loss were repeated.
    setSpeed(enemy(0, 1), 10.0f);
    damage().onCollisionEnter(contactWith(enemy(0, 1)));
    EXPECT_EQ(app.log().count("PlayerGame Over"), 1u) << "the loss is not run twice";
    // The popup comes up after a delay, so the test waits a little over a second.
    seconds(1.1f);
    EXPECT_TRUE(popup(2).activeSelf());
}

TEST_F(CollisionDamageTest, PlayerDeathAfterAWinOnlyExplodes) {
    gameControler& level = play();
    // With the win already set, the player's death must leave the result and the popup alone and
    // show only the explosion.
    level.gameWin = true;
    damage().PlayerGameOver();
    EXPECT_FALSE(level.gameOver);
    EXPECT_NE(playerCar().findChild("deathParticle"), nullptr);
    seconds(1.1f);
    EXPECT_FALSE(popup(2).activeSelf());

    health(playerCar()).currentHealth = 0.0f;
    setSpeed(enemy(0, 0), 10.0f);
    // Cleared so that the check covers only the contact that follows, not the direct call above.
    app.log().clear();
    damage().onCollisionEnter(contactWith(enemy(0, 0)));
    EXPECT_FALSE(app.log().contains("PlayerGame Over"))
        << "a rammed dead car after a win is left alone";
}

TEST_F(CollisionDamageTest, FootballCollisionsDoNothing) {
    gameControler& level = play({.mode = PlayMode::Football});
    EXPECT_EQ(damage().enemyCurrentLevelDamageRate, 0.0f);
    // The power is on, the enemy is tagged by hand and both cars are fast, so everything else that
    // damage and slow motion depend on is present and only the mode can hold them back.
    level.powerInUse = true;
    engine::GameObject& ai = enemy(16, 0);
    ai.setTag("Enemy");
    setSpeed(ai, 80.0f);
    setSpeed(playerCar(), 80.0f);
    damage().onCollisionEnter(contactWith(ai));
    EXPECT_EQ(health(playerCar()).currentHealth, 100.0f);
    EXPECT_EQ(health(ai).currentHealth, 100.0f);
    EXPECT_EQ(app.time().timeScale, 1.0f);
}

TEST_F(CollisionDamageTest, FreeModeWithoutAStoredLevelUsesTheFirstLevelsRate) {
    play({.mode = PlayMode::Free, .level = 0});
    EXPECT_EQ(damage().enemyCurrentLevelDamageRate, enemyRate);
}

TEST_F(CollisionDamageTest, CollisionsSlowTimeOnlyDuringAPowerAndByTheThresholds) {
    struct Case {
        bool power;
        float player;
        float enemy;
        bool slowed;
    };
    // Slow motion needs the power together with a player speed above 20 or an enemy speed above
    // 10: exactly 20 and 10 do nothing, while 21 or 11 alone is enough.
    for (const Case& c : {Case{false, 80, 80, false}, Case{true, 20, 10, false},
                          Case{true, 21, 0, true}, Case{true, 0, 11, true}}) {
        SCOPED_TRACE(testing::Message() << c.power << " " << c.player << " " << c.enemy);
        gameControler& level = play();
        level.powerInUse = c.power;
        setSpeed(playerCar(), c.player);
        setSpeed(enemy(0, 0), c.enemy);
        damage().onCollisionEnter(contactWith(enemy(0, 0)));
        EXPECT_EQ(app.time().timeScale, c.slowed ? 0.2f : 1.0f);
        seconds(0.9f);
        EXPECT_EQ(app.time().timeScale, c.slowed ? 0.2f : 1.0f)
            << "0.2 s of slowed game time is 1 s of real time";
        // Brings the wait to 1.1 s, past the end of the slowdown.
        seconds(0.2f);
        EXPECT_EQ(app.time().timeScale, 1.0f);
    }
}

}  // namespace
