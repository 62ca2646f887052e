/*
 * Feeds the route's trigger volumes by calling onTriggerEnter directly with the player's body or
 * an enemy's collider, so no car has to be driven into them. The camera switch is read from the
 * active states of two objects, the checkpoint from the respawn pose kept in GameManager, and the
 * finish from the level's gameWin and the money paid later. Where a delay matters, seconds() steps
 * the time between the trigger and the check.
 */
#include <gtest/gtest.h>

#include "game/combat/changeCam.h"
#include "game/combat/checkPoint.h"
#include "game/combat/finalPoint.h"
#include "game/state/gameConstants.h"
#include "tests/game/combat/combat_fixture.h"

using namespace game;

namespace {

using combat_testing::CombatTest;

class RouteTriggersTest : public CombatTest {
protected:
    engine::Collider& playerBody() { return *playerCar().getComponent<engine::Collider>(); }

    // Fills the effect list before the one frame that runs ahead of any trigger. A test that wants
    // confetti must assign the member first; otherwise the list holds one empty reference.
    finalPoint& finish(const std::string& name = "finish") {
        auto& point = make(name).addComponent<finalPoint>();
        point.confetiEffect = {confetti};
        frames(1);
        return point;
    }

    engine::Ref<engine::GameObject> confetti;
};

TEST_F(RouteTriggersTest, CameraSwitchesOnlyInAVolumeOfItsNameAndOnlyForThePlayer) {
    struct Case {
        const char* name;
        bool player;
        bool switched;
    };
    // The second and third case each break a single condition: an enemy in the right volume, then
    // the player in a volume of another name.
    for (const Case& c :
         {Case{"cameraChangeCollider", true, true}, Case{"cameraChangeCollider", false, false},
          Case{"otherVolume", true, false}}) {
        SCOPED_TRACE(c.name);
        // The second case expects the player's camera to be on again after the first switched it
        // off, so each pass starts with play() and a heliCam of its own.
        gameControler& level = play();
        engine::GameObject& heliCam = make("heliCam");
        heliCam.setActive(false);
        auto& volume = make(c.name).addComponent<changeCam>();
        volume.cam = heliCam;
        volume.onTriggerEnter(c.player ? playerBody()
                                       : *enemy(0, 0).getComponent<engine::Collider>());
        EXPECT_EQ(heliCam.activeSelf(), c.switched);
        EXPECT_EQ(level.playerCam->activeSelf(), !c.switched);
    }
}

TEST_F(RouteTriggersTest, LatestCheckpointPassedIsTheRespawnPoint) {
    play();
    engine::GameObject& a = make("A");
    a.transform().setPosition({10, 1, 20});
    a.transform().setEulerAngles({0, 90, 0});
    engine::GameObject& b = make("B");
    b.transform().setPosition({-5, 2, 40});
    b.transform().setEulerAngles({0, 180, 0});
    // A is passed again after B, so the last pass has to win even though A was recorded before.
    for (engine::GameObject* passed : {&a, &b, &a}) {
        passed->addComponent<checkPoint>().onTriggerEnter(playerBody());
    }
    const GameManager& state = GameManager::Instance();
    EXPECT_TRUE(state.checkPointHit);
    EXPECT_EQ(state.monsterTruckRespawnPos, glm::vec3(10, 1, 20));
    EXPECT_NEAR(state.monsterTruckRespawnRot.y, 90.0f, 1e-3f);

    // B still has its checkPoint from the loop, so an enemy that counted would move the respawn
    // point to (-5, 2, 40).
    b.getComponent<checkPoint>()->onTriggerEnter(*enemy(0, 0).getComponent<engine::Collider>());
    EXPECT_EQ(state.monsterTruckRespawnPos, glm::vec3(10, 1, 20))
        << "only the player's car records";
}

TEST_F(RouteTriggersTest, FinishWinsFourSecondsLaterWithControlsHiddenAndConfetti) {
    gameControler& level = play();
    confetti = make("confetti");
    confetti->setActive(false);
    finalPoint& point = finish();
    point.onTriggerEnter(playerBody());
    EXPECT_TRUE(level.gameWin);
    EXPECT_FALSE(canvasShown(0));
    EXPECT_TRUE(confetti->activeSelf());
    // The win is set at once but the money comes later: 3.9 s and then 0.2 s more bracket the
    // four-second delay.
    seconds(3.9f);
    EXPECT_EQ(gameConstants::getMoney(), 0);
    seconds(0.2f);
    EXPECT_EQ(gameConstants::getMoney(), 250);
}

TEST_F(RouteTriggersTest, FinishDoesNothingOnceTheLevelIsDecidedOrForOthers) {
    struct Case {
        const char* what;
        bool lost;
        bool timeOver;
        bool won;
        const char* name;
        bool player;
    };
    // Each case spoils one condition only, so a failing case points at the check that let the
    // finish through.
    for (const Case& c : {Case{"lost", true, false, false, "finish", true},
                          Case{"time over", false, true, false, "finish", true},
                          Case{"already won", false, false, true, "finish", true},
                          Case{"camera volume", false, false, false, "cameraChangeCollider", true},
                          Case{"enemy", false, false, false, "finish", false}}) {
        SCOPED_TRACE(c.what);
        gameControler& level = play();
        level.gameOver = c.lost;
        level.timeOver = c.timeOver;
        level.gameWin = c.won;
        finalPoint& point = finish(c.name);
        point.onTriggerEnter(c.player ? playerBody()
                                      : *enemy(0, 0).getComponent<engine::Collider>());
        // The unset latch and the absence of a pending call show that the trigger did nothing; in
        // the already won case gameWin alone could not tell.
        EXPECT_FALSE(point.once);
        EXPECT_FALSE(point.isInvoking());
        EXPECT_EQ(level.gameWin, c.won);
    }
}

TEST_F(RouteTriggersTest, SecondFinishOfALevelPaysNothingMore) {
    play();
    finalPoint& first = finish("finish1");
    finalPoint& second = finish("finish2");
    first.onTriggerEnter(playerBody());
    seconds(1.0f);
    // The second finish is entered while the first one's payout is still pending, and then the
    // first is entered again. The five seconds that follow outlast a four-second delay from
    // either, so a double payout would show as more than 250.
    second.onTriggerEnter(playerBody());
    first.onTriggerEnter(playerBody());
    seconds(5.0f);
    EXPECT_EQ(gameConstants::getMoney(), 250);
}

}  // namespace
