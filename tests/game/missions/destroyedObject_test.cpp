/*
 * Spawns wrecks at chosen kill counts and watches what each one does over its lifetime. About one
 * second in, a wreck may request the next enemy wave, depending on the kill counter and on whether
 * the level is decided; at destroyTime it switches off mesh colliders, and about two seconds later
 * it is gone. Tests step time to just before and just after these moments. The controller and the
 * GameManager's counter are shared by all wrecks in a level.
 */
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "game/missions/destroyedObject.h"
#include "game/play/gameControler.h"
#include "game/state/GameManager.h"
#include "tests/support/gameplay_fixture.h"

using namespace game;

namespace {

// Campaign level 1 expects 9 enemies in all; its set is large enough that no counter below wins.
class DestroyedObjectTest : public testing_support::GameplayTest {
protected:
    gameControler& level() {
        return startGameplay({.enemiesInPlayedSet = 12, .levelTargets = std::vector<int>(15, 9)});
    }

    // The counter is set before the wreck exists, so the wreck finds this value whenever it reads
    // it. The returned reference dies with the wreck; tests that outlive it hold an engine::Ref,
    // which then turns false.
    engine::GameObject& wreckAt(int kills) {
        GameManager::Instance().enemyCounter = kills;
        engine::GameObject& wreck = scene().instantiate(recipe, {4, 0, 4}, glm::quat(1, 0, 0, 0));
        return wreck;
    }

    // The first cut-scene object becoming active is the sign that a wave was requested.
    bool waveRequested() { return controller().levelAnimations[0]->activeSelf(); }

    // One child has a mesh collider, one a box collider and one none, to show which of them the
    // wreck touches.
    engine::ObjectTemplate recipe{
        "wreck", [](engine::GameObject& root) {
            engine::GameObject& shell = root.scene().createObject("shell", &root);
            shell.addComponent<engine::MeshCollider>();
            root.scene().createObject("smoke", &root);
            engine::GameObject& door = root.scene().createObject("door", &root);
            door.addComponent<engine::BoxCollider>();
            root.addComponent<destroyedObject>().destroyTime = 3.0f;
        }};
};

TEST_F(DestroyedObjectTest, EveryThirdKillBelowTheTargetRequestsTheNextWave) {
    for (int kills = 0; kills <= 9; ++kills) {
        SCOPED_TRACE(kills);
        // A fresh level each round; otherwise the wave requested at 3 would still show at 4.
        gameControler& controller = level();
        wreckAt(kills);
        seconds(0.9f);
        EXPECT_FALSE(waveRequested());
        seconds(0.2f);
        EXPECT_TRUE(app.log().contains("Enemy Counter = " + std::to_string(kills)));
        // Of the multiples of three, 0 comes before any kill and 9 already meets the target, which
        // leaves 3 and 6.
        EXPECT_EQ(waveRequested(), kills == 3 || kills == 6);
        EXPECT_EQ(controller.playAnim, kills == 3 || kills == 6);
    }
}

TEST_F(DestroyedObjectTest, AWaveUnderWayIsNotRequestedAgain) {
    level();
    wreckAt(3);
    wreckAt(3);
    seconds(1.1f);
    ASSERT_TRUE(waveRequested());
    size_t waveCars = 0;
    for (const auto& object : scene().objects()) {
        waveCars += object->name() == "waveCar" ? 1u : 0u;
    }
    EXPECT_EQ(waveCars, 3u) << "one wave of three cars, not two";
}

// The wave at 6 kills is its own, even while the cut-scene of the wave at 3 still runs.
TEST_F(DestroyedObjectTest, AWaveForALaterCountComesDuringTheCutSceneOfTheOneBefore) {
    level();
    wreckAt(3);
    seconds(1.1f);
    ASSERT_TRUE(controller().playAnim);
    // The first cut-scene still runs here, so a playing animation alone must not block a wave for
    // a new count.
    wreckAt(6);
    seconds(1.1f);
    size_t waveCars = 0;
    for (const auto& object : scene().objects()) {
        waveCars += object->name() == "waveCar" ? 1u : 0u;
    }
    EXPECT_EQ(waveCars, 6u) << "cars 3, 4, 5 and then 6, 7, 8";
}

TEST_F(DestroyedObjectTest, WreckAfterTheLevelIsDecidedOnlyCleansUp) {
    for (bool won : {true, false}) {
        gameControler& controller = level();
        (won ? controller.gameWin : controller.gameOver) = true;
        engine::Ref<engine::GameObject> wreck = wreckAt(3);
        seconds(1.1f);
        EXPECT_FALSE(waveRequested());
        EXPECT_FALSE(app.log().contains("Enemy Counter"));
        // 5.1 s in total, past the moment of removal.
        seconds(4.0f);
        EXPECT_FALSE(wreck) << "it is still removed";
    }
}

TEST_F(DestroyedObjectTest, WreckDropsItsChildMeshCollidersThenGoes) {
    level();
    engine::Ref<engine::GameObject> wreck = wreckAt(1);
    // Checks fall at 2.9 and 3.1 s around a destroyTime of 3, then at 4.9 and 5.1 s around the
    // removal.
    seconds(2.9f);
    EXPECT_TRUE(wreck->findChild("shell")->getComponent<engine::MeshCollider>()->enabled());
    seconds(0.2f);
    EXPECT_FALSE(wreck->findChild("shell")->getComponent<engine::MeshCollider>()->enabled());
    EXPECT_TRUE(wreck->findChild("door")->getComponent<engine::BoxCollider>()->enabled())
        << "only mesh colliders go";
    seconds(1.8f);
    EXPECT_TRUE(wreck);
    seconds(0.2f);
    EXPECT_FALSE(wreck);
}

}  // namespace
