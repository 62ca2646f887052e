/*
 * Exercises the water hazard of a mission: a fall by the player's car costs one chance, hides a
 * chance icon, puts the car back at the stored respawn pose and leaves the player camera on, and
 * the third fall loses the level. SetUp builds the icons, the side camera with its trigger and the
 * water, and stores the respawn pose in the GameManager singleton. The tests then drive the water
 * through fall(), which hands it the player's collider directly and runs one frame.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "game/combat/changeCam.h"
#include "game/missions/waterGameOver.h"
#include "game/state/GameManager.h"
#include "tests/game/missions/mission_fixture.h"

using namespace game;

namespace mission_test {
namespace {

class WaterGameOverTest : public MissionTest {
protected:
    void SetUp() override {
        startMission();
        for (int index = 0; index < 3; ++index) {
            controller().healthBars.push_back(make("chance" + std::to_string(index)));
        }
        engine::GameObject& switcher = volume("cameraChangeCollider", {80, 0, 80});
        sideCam = &make("sideCam");
        switcher.addComponent<changeCam>().cam = sideCam;
        water = &volume("water", {0, -5, 0}).addComponent<waterGameOver>();
        GameManager& state = GameManager::Instance();
        state.monsterTruckRespawnPos = {5, 9, 5};
        state.monsterTruckRespawnRot = {0, 90, 0};
        frames(1);
    }

    void fall() {
        water->onTriggerEnter(playerCollider());
        frames(1);
    }
    // The index is not checked here, so it must be below healthBars.size().
    bool chanceShown(int index) { return controller().healthBars[index]->activeSelf(); }

    waterGameOver* water = nullptr;
    engine::GameObject* sideCam = nullptr;
};

TEST_F(WaterGameOverTest, TwoFallsCostAChanceEachAndTheThirdLosesOneSecondLater) {
    fall();
    EXPECT_EQ(GameManager::Instance().gameChances, 1);
    // The icon hidden is the one numbered by the chances used before the fall: 0 for the first
    // fall.
    EXPECT_FALSE(chanceShown(0));
    EXPECT_TRUE(chanceShown(1));
    // Back at the respawn point as stored (no checkpoint was hit), at rest.
    EXPECT_LT(glm::distance(playerCar().transform().position(), glm::vec3(5, 9, 5)), 0.05f);
    EXPECT_NEAR(playerCar().transform().eulerAngles().y, 90.0f, 0.01f);
    EXPECT_TRUE(controller().playerCam->activeSelf());
    EXPECT_FALSE(sideCam->activeSelf());
    // Ignored while re-arming (3 s).
    gameSeconds(2.8f);
    fall();
    EXPECT_EQ(GameManager::Instance().gameChances, 1);
    // 2.8 s + 0.4 s takes the wait past 3 s. The ignored fall did not restart it, or the next one
    // would be ignored too.
    gameSeconds(0.4f);
    fall();
    EXPECT_EQ(GameManager::Instance().gameChances, 2);
    EXPECT_FALSE(controller().gameOver);
    gameSeconds(3.2f);
    fall();
    EXPECT_EQ(GameManager::Instance().gameChances, 3);
    EXPECT_TRUE(controller().gameOver);
    EXPECT_FALSE(popup(2).activeSelf());
    gameSeconds(1.0f);
    EXPECT_TRUE(popup(2).activeSelf());
    // Re-armed after the loss, but a lost level takes no more falls.
    gameSeconds(2.0f);
    fall();
    EXPECT_EQ(GameManager::Instance().gameChances, 3);
}

TEST_F(WaterGameOverTest, AHitCheckpointRespawnsEightUnitsBelowIt) {
    GameManager::Instance().checkPointHit = true;
    fall();
    // Just the height changes: 9 - 8 = 1, with x and z as stored.
    EXPECT_LT(glm::distance(playerCar().transform().position(), glm::vec3(5, 1, 5)), 0.05f);
}

TEST_F(WaterGameOverTest, OnlyThePlayerFallsAndTooFewIconsAreNoReadPastTheTable) {
    water->onTriggerEnter(colliderTagged("Enemy"));
    EXPECT_EQ(GameManager::Instance().gameChances, 0);
    controller().healthBars.resize(1);
    GameManager::Instance().gameChances = 1;
    // With one chance used, this fall looks for icon 1 while healthBars holds icon 0 alone. The
    // chance is still counted, and the log names the missing icon.
    fall();
    EXPECT_EQ(GameManager::Instance().gameChances, 2);
    EXPECT_TRUE(app.log().contains("healthBars has no chance icon 1"));
}

}  // namespace
}  // namespace mission_test
