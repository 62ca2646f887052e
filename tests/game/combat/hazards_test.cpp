/*
 * Checks barriers, fire and spikes by calling their collision and trigger handlers directly with a
 * car's collider. Live cars lose health or are killed, while dead ones are passed on to retirement
 * or to the loss of the level, which shows in tags, the enemy counter and gameOver. The helpers
 * build one hazard each after play() has opened the scene. Fire also needs frames to run, since
 * its collider follows its particles.
 */
#include <gtest/gtest.h>

#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "game/combat/barrierDamage.h"
#include "game/combat/fireControl.h"
#include "game/combat/spikeshandler.h"
#include "tests/game/combat/combat_fixture.h"

using namespace game;

namespace {

using combat_testing::CombatTest;

// Level 1's entry in the fixture: players lose 5 per barrier or fire contact, enemies 10.
class HazardsTest : public CombatTest {
protected:
    // The latest copy of the indicator template, on the first game canvas.
    engine::GameObject* latestIndicator() {
        // Runs through all children and keeps the last match, so with several copies the newest
        // one in child order wins; it stays null when there is none.
        engine::GameObject* latest = nullptr;
        for (engine::GameObject* child : controller().gameCanvas[0]->gameObject().children()) {
            latest = child->name() == "damage2" ? child : latest;
        }
        return latest;
    }
    // Dereferences without a check, so call it only once indicatorShown() has been asserted.
    engine::GameObject& indicator() { return *latestIndicator(); }
    bool indicatorShown() {
        // An active indicator on a switched-off canvas does not count as shown.
        return latestIndicator() != nullptr && latestIndicator()->activeInHierarchy();
    }

    barrierDamage& barrier() { return make("barrier").addComponent<barrierDamage>(); }

    fireControl& fire(bool burning) {
        engine::GameObject& flames = make("fire");
        flames.transform().setPosition({150, 0, 150});
        auto& box = flames.addComponent<engine::BoxCollider>();
        box.isTrigger = true;
        auto& particles = flames.addComponent<engine::ParticleSystem>();
        particles.playOnAwake = burning;
        if (burning) {
            // Gives a burning fire live particles before its control starts, so it does not depend
            // on the emission rate.
            particles.emit(5);
        }
        auto& control = flames.addComponent<fireControl>();
        // Lets the control run and bring the collider into line with the particles before the test
        // looks at it.
        frames(2);
        return control;
    }

    spikeshandler& spikes() { return make("spikes").addComponent<spikeshandler>(); }
};

TEST_F(HazardsTest, BarrierTakesTheLevelAmountFromLiveCarsAndShowsTheIndicatorForThePlayer) {
    play();
    barrierDamage& wall = barrier();
    engine::GameObject& car = enemy(0, 0);
    // An enemy loses 10, from 100 to 90, while the player's car below loses 5.
    wall.onCollisionEnter(contactWith(car));
    EXPECT_EQ(health(car).currentHealth, 90.0f);
    EXPECT_FALSE(indicatorShown()) << "no indicator for enemies";
    wall.onCollisionEnter(contactWith(playerCar()));
    EXPECT_EQ(health(playerCar()).currentHealth, 95.0f);
    // An assertion rather than an expectation, because the next lines dereference the indicator.
    ASSERT_TRUE(indicatorShown());
    EXPECT_EQ(indicator().parent(), &controller().gameCanvas[0]->gameObject());
    EXPECT_EQ(indicator().transform().position(), glm::vec3(0.0f));
}

TEST_F(HazardsTest, BarrierHandsDeadCarsToTheirEnd) {
    gameControler& level = play({.enemiesInPlayedSet = 3});
    barrierDamage& wall = barrier();
    health(enemy(0, 0)).currentHealth = 0.0f;
    // The contact is with a child of the car, so the barrier must find the health and the car
    // above it.
    wall.onCollisionEnter(contactWith(*enemy(0, 0).child(0)));
    EXPECT_TRUE(enemy(0, 0).compareTag("Untagged"));
    EXPECT_EQ(GameManager::Instance().enemyCounter, 1);
    EXPECT_TRUE(enemy(0, 2).compareTag("Enemy")) << "the next parked car is released";

    // A dead player's health must stay at -3: the hit takes nothing more and shows no indicator,
    // but it ends the level.
    health(playerCar()).currentHealth = -3.0f;
    wall.onCollisionEnter(contactWith(playerCar()));
    EXPECT_EQ(health(playerCar()).currentHealth, -3.0f);
    EXPECT_TRUE(level.gameOver);
    EXPECT_FALSE(indicatorShown());
}

TEST_F(HazardsTest, BarrierIgnoresWhatIsNotACar) {
    play();
    engine::GameObject& crate = make("crate");
    // Has a collider but no health, so there is nothing for the barrier to take.
    crate.addComponent<engine::BoxCollider>();
    barrier().onCollisionEnter(contactWith(crate));
    EXPECT_FALSE(indicatorShown());
}

TEST_F(HazardsTest, FireHurtsOnlyWhileItHasLiveParticles) {
    play();
    fireControl& cold = fire(false);
    EXPECT_FALSE(cold.BCol->enabled());
    // The handler is called even though the collider is off, so the fire must check its particles
    // itself.
    cold.onTriggerEnter(*playerCar().getComponent<engine::Collider>());
    EXPECT_EQ(health(playerCar()).currentHealth, 100.0f);

    fireControl& hot = fire(true);
    EXPECT_TRUE(hot.BCol->enabled());
    hot.onTriggerEnter(*playerCar().getComponent<engine::Collider>());
    EXPECT_EQ(health(playerCar()).currentHealth, 95.0f);
    EXPECT_TRUE(indicatorShown());
    hot.onTriggerEnter(*enemy(0, 0).getComponent<engine::Collider>());
    EXPECT_EQ(health(enemy(0, 0)).currentHealth, 90.0f);

    // Stopping ends new emission and clearing removes the particles still alive. Both are needed
    // before the next frame can find none and switch the collider off.
    hot.pSys->stop();
    hot.pSys->clear();
    frames(1);
    EXPECT_FALSE(hot.BCol->enabled());
}

TEST_F(HazardsTest, DeadPlayerInFireLosesTheLevel) {
    gameControler& level = play();
    fireControl& flames = fire(true);
    health(playerCar()).currentHealth = 0.0f;
    flames.onTriggerEnter(*playerCar().getComponent<engine::Collider>());
    EXPECT_TRUE(app.log().contains("playerGameover"));
    EXPECT_TRUE(level.gameOver);
    // The loss popup appears only after a delay of about a second.
    seconds(1.1f);
    EXPECT_TRUE(popup(2).activeSelf());
}

TEST_F(HazardsTest, DeadEnemyInFireIsRetiredOnceEvenThroughATaggedChildCollider) {
    play();
    fireControl& flames = fire(true);
    engine::GameObject& car = enemy(0, 0);
    health(car).currentHealth = 0.0f;
    // The child keeps its own Enemy tag after the car's root has been untagged.
    engine::BoxCollider& bumper = part(car, "bumper", "Enemy");
    flames.onTriggerEnter(bumper);
    EXPECT_TRUE(car.compareTag("Untagged"));
    // The bumper still looks like an enemy here, so the fire must judge by the car it belongs to,
    // or the counter would reach 2.
    flames.onTriggerEnter(bumper);
    EXPECT_EQ(GameManager::Instance().enemyCounter, 1);
}

// A car drives in with its root collider and its part volumes: one pass is one hurt, and only a
// car that has left entirely is hurt again.
TEST_F(HazardsTest, FireHurtsEachCarOncePerEntryWhateverItsColliders) {
    play();
    fireControl& flames = fire(true);
    engine::GameObject& car = enemy(0, 0);
    engine::Collider& root = *car.getComponent<engine::Collider>();
    engine::Collider& front = part(car, "1", "Enemy");
    engine::Collider& rear = part(car, "4", "Enemy");
    engine::Collider& own = part(playerCar(), "1", "Untagged");
    // The untagged part enters first and must be ignored without marking the car as inside; the
    // root then costs the usual 5.
    for (engine::Collider* collider : {&own, playerCar().getComponent<engine::Collider>()}) {
        flames.onTriggerEnter(*collider);
    }
    EXPECT_EQ(health(playerCar()).currentHealth, 95.0f)
        << "an untagged part volume going in first does not use up the car's entry";
    // Three colliders of one car enter, but only the first costs 10.
    for (engine::Collider* collider : {&front, &root, &rear}) {
        flames.onTriggerEnter(*collider);
    }
    EXPECT_EQ(health(car).currentHealth, 90.0f);
    // The root and rear are still inside, so the front leaving and coming back is not a new pass.
    flames.onTriggerExit(front);
    flames.onTriggerEnter(front);
    EXPECT_EQ(health(car).currentHealth, 90.0f) << "still inside with its other colliders";
    // Only when all three have left is the car forgotten, so the next entry takes health from 90
    // to 80.
    for (engine::Collider* collider : {&front, &root, &rear}) {
        flames.onTriggerExit(*collider);
    }
    flames.onTriggerEnter(rear);
    EXPECT_EQ(health(car).currentHealth, 80.0f) << "a new pass hurts again";
}

// Once the player's car is wrecked and gone, hazards touching enemies are play, not errors.
TEST_F(HazardsTest, HazardsAfterThePlayersCarIsGoneStillRetireEnemies) {
    play({.enemiesInPlayedSet = 3});
    app.scene().destroy(playerCar());
    // Lets the queued destruction finish, so that the level really has no player car when the
    // hazards act.
    frames(1);
    ASSERT_EQ(controller().playerCar(), nullptr);
    health(enemy(0, 0)).currentHealth = 0.0f;
    EXPECT_NO_THROW(barrier().onCollisionEnter(contactWith(enemy(0, 0))));
    // This enemy is still alive: the spikes kill it and retire it in one call, while the barrier
    // and the fire are given dead ones.
    EXPECT_NO_THROW(spikes().onTriggerStay(*enemy(0, 1).getComponent<engine::Collider>()));
    fireControl& flames = fire(true);
    // The third car starts parked and is released by the first retirement, so by now it is a
    // tagged enemy that can be counted.
    health(enemy(0, 2)).currentHealth = 0.0f;
    EXPECT_NO_THROW(flames.onTriggerEnter(*enemy(0, 2).getComponent<engine::Collider>()));
    EXPECT_EQ(GameManager::Instance().enemyCounter, 3);
}

TEST_F(HazardsTest, SpikesKillAndStopALivePlayerCar) {
    gameControler& level = play();
    setSpeed(playerCar(), 50.0f);
    playerCar().getComponent<engine::Rigidbody>()->setVelocity({0, 0, 14});
    // Gives the car a spin as well, to show that the spikes zero the velocity but leave the
    // rotation alone.
    playerCar().getComponent<engine::Rigidbody>()->setAngularVelocity({0, 2, 0});
    spikes().onTriggerEnter(*playerCar().getComponent<engine::Collider>());
    EXPECT_EQ(health(playerCar()).currentHealth, 0.0f);
    EXPECT_EQ(drive(playerCar()).speed, 0.0f);
    EXPECT_FALSE(drive(playerCar()).canControl);
    EXPECT_FALSE(drive(playerCar()).engineRunning);
    EXPECT_EQ(playerCar().getComponent<engine::Rigidbody>()->velocity(), glm::vec3(0.0f));
    EXPECT_EQ(playerCar().getComponent<engine::Rigidbody>()->angularVelocity(), glm::vec3(0, 2, 0))
        << "only the travel is stopped";
    EXPECT_TRUE(level.gameOver);
    EXPECT_TRUE(app.log().contains("PlayerGame Over"));
    EXPECT_NE(playerCar().findChild("deathParticle"), nullptr);
    seconds(1.1f);
    EXPECT_TRUE(popup(2).activeSelf());
}

TEST_F(HazardsTest, SpikesOnADecidedLevelStopTheCarWithoutAnotherResult) {
    // Runs once with the win set and once with the loss set. The car must be stopped either way,
    // while gameOver keeps the value it had.
    for (bool won : {true, false}) {
        SCOPED_TRACE(won ? "won" : "lost");
        gameControler& level = play();
        (won ? level.gameWin : level.gameOver) = true;
        spikes().onTriggerEnter(*playerCar().getComponent<engine::Collider>());
        EXPECT_EQ(health(playerCar()).currentHealth, 0.0f);
        EXPECT_FALSE(drive(playerCar()).canControl);
        EXPECT_EQ(level.gameOver, !won);
        // A popup call still waiting on its delay would not show in the flags, so the pending call
        // is checked by name.
        EXPECT_FALSE(level.isInvoking("gameOverFunc"));
        EXPECT_EQ(playerCar().findChild("deathParticle"), nullptr);
    }
}

TEST_F(HazardsTest, SpikesIgnoreADeadPlayerAndRetireEachLiveEnemyInside) {
    gameControler& level = play({.enemiesInPlayedSet = 3});
    spikeshandler& strip = spikes();
    // The dead car is not even stopped: it keeps its control, and the level is not lost.
    health(playerCar()).currentHealth = -1.0f;
    strip.onTriggerEnter(*playerCar().getComponent<engine::Collider>());
    EXPECT_FALSE(level.gameOver);
    EXPECT_TRUE(drive(playerCar()).canControl);

    for (int index : {0, 1}) {
        engine::GameObject& car = enemy(0, index);
        car.getComponent<engine::Rigidbody>()->setVelocity({3, 0, 0});
        // The stay handler repeats while a car is inside, so it is called twice; the second call
        // must not count the car again, which leaves the total at 2 for two cars.
        strip.onTriggerStay(*car.getComponent<engine::Collider>());
        strip.onTriggerStay(*car.getComponent<engine::Collider>());
        EXPECT_EQ(health(car).currentHealth, 0.0f);
        EXPECT_TRUE(car.compareTag("Untagged"));
        EXPECT_EQ(car.getComponent<engine::Rigidbody>()->velocity(), glm::vec3(0.0f));
    }
    EXPECT_EQ(GameManager::Instance().enemyCounter, 2);
}

}  // namespace
