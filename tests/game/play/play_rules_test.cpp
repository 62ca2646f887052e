/*
 * Exercises the rules that run while a level is played: the enemy counter and its win, the
 * football clock and result, pausing, timed powers and the pickup spawner. The tests mostly write
 * a counter, a clock or a power straight into GameManager or the controller, run frames, and read
 * back labels, flags and popups. A result raises its flag at once, while its money or popup
 * follows about three seconds later, hence the waits of 3.1 s. Football also spends its first
 * three seconds in the countdown, which has to end before the clock can run.
 */
#include <gmock/gmock.h>

#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/vehicle_settings.h"
#include "game/state/GameManager.h"
#include "game/state/gameConstants.h"
#include "tests/support/gameplay_fixture.h"

using namespace game;

namespace {

using testing_support::GameplayOptions;
using testing_support::PlayMode;

class PlayRulesTest : public testing_support::GameplayTest {};

TEST_F(PlayRulesTest, CounterShowsTheWholeSetAndTheWinComesOnceAtTheLastEnemy) {
    gameControler& level = startGameplay({.enemiesInPlayedSet = 7});
    EXPECT_EQ(level.targetText->text, "0/7");
    GameManager::Instance().enemyCounter = 6;
    frames(1);
    EXPECT_EQ(level.targetText->text, "6/7");
    EXPECT_FALSE(level.gameWin);
    GameManager::Instance().enemyCounter = 7;
    frames(1);
    EXPECT_TRUE(level.gameWin);
    EXPECT_FALSE(canvasShown(0));
    EXPECT_TRUE(level.isInvoking("gameWinFunc"));
    seconds(3.1f);
    EXPECT_EQ(gameConstants::getMoney(), 250);
    // Moves the counter off the set size and back to 7, so the winning condition is met afresh. A
    // second win would add another 250.
    GameManager::Instance().enemyCounter = 8;
    frames(1);
    GameManager::Instance().enemyCounter = 7;
    seconds(4.0f);
    EXPECT_EQ(gameConstants::getMoney(), 250) << "the win is not triggered again";
}

// Two enemies counted in one frame step the counter past the set size: that wins too. Wave cars
// come on top of the set, so one may still be destroyed after the win: the counter never shows
// more destroyed than the set holds (it showed "8/7" over the win popup).
TEST_F(PlayRulesTest, CounterSteppingPastTheSetSizeWinsAndShowsTheWholeSet) {
    gameControler& level = startGameplay({.enemiesInPlayedSet = 7});
    GameManager::Instance().enemyCounter = 6;
    frames(1);
    GameManager::Instance().enemyCounter = 8;
    frames(1);
    EXPECT_TRUE(level.gameWin);
    EXPECT_EQ(level.targetText->text, "7/7");
    seconds(3.1f);
    EXPECT_EQ(gameConstants::getMoney(), 250);
}

TEST_F(PlayRulesTest, FootballResultWhenTheClockPassesUnderOneSecond) {
    struct Case {
        int player;
        int ai;
        bool win;
    };
    // A draw counts as a loss, so 2-2 is the closest score that must not win.
    for (const Case& c : {Case{2, 2, false}, Case{3, 2, true}}) {
        SCOPED_TRACE(std::to_string(c.player) + "-" + std::to_string(c.ai));
        gameControler& level = startGameplay({.mode = PlayMode::Football});
        seconds(3.1f);
        ASSERT_TRUE(level.starttime);
        // Written after the start, because building the level sets the player's goals back to 0.
        GameManager::Instance().playerGoals = c.player;
        GameManager::Instance().enemyGoals = c.ai;
        // One frame of 1/60 s takes this to about 0.988, below one second, so the label drops to
        // "00:00" while the match is still on. The frame after that ends it.
        level.Timer = 1.005f;
        frames(1);
        EXPECT_EQ(level.timetxt->text, "00:00");
        EXPECT_TRUE(level.starttime) << "the result is decided in the next frame";
        frames(1);
        EXPECT_FALSE(level.starttime);
        EXPECT_EQ(level.gameWin, c.win);
        EXPECT_EQ(level.gameOver, !c.win);
        // The enemy cars lose their tag when the match is decided.
        EXPECT_TRUE(enemy(16, 0).compareTag("Untagged"));
        EXPECT_EQ(level.playerGoalsText->text, std::to_string(c.player));
        seconds(3.1f);
        // A football win shows popup 4, the final win, and a loss shows popup 2 as in the
        // campaign.
        EXPECT_EQ(popup(c.win ? 4 : 2).activeSelf(), true);
    }
}

TEST_F(PlayRulesTest, ClockFormatsMinutesAndSeconds) {
    gameControler& level = startGameplay({.mode = PlayMode::Football});
    // The match length shows through the kick-off countdown (it showed "00:00", time up).
    EXPECT_EQ(level.timetxt->text, "01:00");
    seconds(3.1f);
    // After one frame about 75.48 s remain: one minute and 15 whole seconds, the fraction being
    // dropped.
    level.Timer = 75.5f;
    frames(1);
    EXPECT_EQ(level.timetxt->text, "01:15");
}

TEST_F(PlayRulesTest, PauseFreezesThePowerTimeAndTheFootballClock) {
    gameControler& level = startGameplay({.mode = PlayMode::Football});
    seconds(3.1f);
    // Marks a power as running without picking one, so that its remaining time has a reason to
    // fall.
    level.powerInUse = true;
    level.pauseGame1();
    // Read after the pause, so these are the frozen values. Exact comparison suits them, since a
    // paused clock must not move at all.
    const float clock = level.Timer;
    const float power = level.CurrentPowerTime;
    seconds(5.0f);
    EXPECT_EQ(level.Timer, clock);
    EXPECT_EQ(level.CurrentPowerTime, power);
    EXPECT_TRUE(popup(3).activeSelf());
    level.resumeGame();
    seconds(1.0f);
    EXPECT_LT(level.Timer, clock);
    EXPECT_EQ(app.time().timeScale, 1.0f);
}

// A pause during the kick-off countdown resumes into the countdown: the clock waits for "GO" and
// the controls stay hidden. Before, resuming started the clock while the cars were still held.
TEST_F(PlayRulesTest, APauseDuringTheCountdownResumesIntoTheCountdown) {
    gameControler& level = startGameplay({.mode = PlayMode::Football});
    seconds(0.5f);
    const float clock = level.Timer;
    level.pauseGame1();
    level.resumeGame();
    // 0.5 s before the pause and 2 s after it make 2.5 s of the 3 s countdown, so the match must
    // still be waiting. The next second passes "GO", and the one after it shows the clock running.
    seconds(2.0f);
    EXPECT_EQ(level.Timer, clock);
    EXPECT_FALSE(level.starttime);
    EXPECT_FALSE(canvasShown(0));
    seconds(1.0f);
    EXPECT_TRUE(level.starttime);
    EXPECT_TRUE(canvasShown(0));
    seconds(1.0f);
    EXPECT_LT(level.Timer, clock);
}

TEST_F(PlayRulesTest, TimedPowerRunsDownThenRestoresSpeedsGroundAndSpawner) {
    // The mesh is the ground the level plays on: level - 1 in the campaign, as in level 11 with
    // mesh 10, and 15 in free mode. The material is the one that ground must wear again when the
    // power ends.
    struct Case {
        PlayMode mode;
        int level;
        int mesh;
        int material;
    };
    for (const Case& c : {Case{PlayMode::Campaign, 2, 1, 3}, Case{PlayMode::Campaign, 11, 10, 0},
                          Case{PlayMode::Campaign, 9, 8, 4}, Case{PlayMode::Free, 1, 15, 4}}) {
        SCOPED_TRACE(c.level);
        gameControler& level =
            startGameplay({.mode = c.mode, .level = c.level, .totalPowerTime = 2.0f});
        // Stands in for collecting a pickup: ChangeBehaviour acts on the power named here, and
        // gennextpower tells the spawner that a pickup is out.
        GameManager::Instance().power = "slowdown";
        GameManager::Instance().gennextpower = true;
        level.ChangeBehaviour();
        EXPECT_TRUE(app.log().contains("ChangeBehaviourFunction"));
        EXPECT_TRUE(level.powerInUse);
        EXPECT_TRUE(level.slowImage->gameObject().activeSelf());
        LevelEnemies& set = *level.currentEnemySet();
        EXPECT_EQ(set.eachLevelEnemies[0]->getComponent<engine::VehicleController>()->maxSpeed,
                  set.slowSpeed);
        seconds(1.0f);
        // Half of the 2 s is used, so the image is half full. The tolerance covers a frame or two,
        // each worth about 0.008.
        EXPECT_NEAR(level.slowImage->fillAmount(), 0.5f, 0.02f);
        seconds(1.1f);
        EXPECT_FALSE(level.powerInUse);
        EXPECT_FALSE(level.slowImage->gameObject().activeSelf());
        // The hidden image is filled up again, ready for the next power.
        EXPECT_EQ(level.slowImage->fillAmount(), 1.0f);
        EXPECT_EQ(set.eachLevelEnemies[0]->getComponent<engine::VehicleController>()->maxSpeed,
                  set.levelSpeed);
        EXPECT_EQ(GameManager::Instance().power, "");
        // Has to be cleared with the power, because the spawner places nothing new while it is
        // set.
        EXPECT_FALSE(GameManager::Instance().gennextpower);
        // The grip of the level's start comes back with the ground (the ice preset stayed).
        EXPECT_EQ(app.service<engine::VehicleSettings>().behaviourPreset, 1);
        EXPECT_EQ(level.groundMeshes[static_cast<size_t>(c.mesh)]->sharedMaterial(),
                  level.groundMats[static_cast<size_t>(c.material)]);
    }
}

TEST_F(PlayRulesTest, SpawnerPutsOnePickupOnTheTrackAfterThirtySeconds) {
    gameControler& level = startGameplay({.level = 4});
    // 29.9 s and then 0.2 s bracket the 30 s wait from both sides.
    seconds(29.9f);
    EXPECT_EQ(scene().find("pickup"), nullptr);
    seconds(0.2f);
    engine::GameObject* pickup = scene().find("pickup");
    ASSERT_NE(pickup, nullptr);
    EXPECT_TRUE(GameManager::Instance().gennextpower);
    // Level 4 uses powerPoses[3]; the pickup is matched to that entry's first child along z alone.
    EXPECT_EQ(pickup->transform().position().z,
              level.powerPoses[3]->child(0)->transform().position().z);
    // Long enough for a second pickup to fall due. The loop counts every object by name, because
    // find() returns just one of them.
    seconds(31.0f);
    int pickups = 0;
    for (const auto& object : scene().objects()) {
        pickups += object->name() == "pickup" ? 1 : 0;
    }
    EXPECT_EQ(pickups, 1) << "no new pickup while one is out";
}

TEST_F(PlayRulesTest, SpawnerSkipsFreeModeWithoutAStoredLevelButAShortTableIsLoud) {
    startGameplay({.mode = PlayMode::Free, .level = 0});
    seconds(30.1f);
    EXPECT_EQ(scene().find("pickup"), nullptr);
    EXPECT_FALSE(GameManager::Instance().gennextpower);

    gameControler& level = startGameplay({.level = 4});
    // Leaves entries for levels 1 to 3, while level 4 needs powerPoses[3]. The spawner meets the
    // gap when its wait ends, so the error comes out of the seconds() call below.
    level.powerPoses.resize(3);
    try {
        seconds(30.1f);
        ADD_FAILURE() << "a level without a powerPoses entry was accepted";
    } catch (const engine::Error& error) {
        EXPECT_THAT(error.what(), testing::HasSubstr("powerPoses"));
    }
}

// The ice lasts as long as the power: before, its end selected the ice preset again, so the cars
// slid for the rest of the level on ground that looked normal.
TEST_F(PlayRulesTest, SlipPowerMakesTheCarsSlideUntilItEnds) {
    gameControler& level = startGameplay({.totalPowerTime = 2.0f});
    EXPECT_EQ(app.service<engine::VehicleSettings>().behaviourPreset, 1);
    GameManager::Instance().power = "slip";
    level.ChangeBehaviour();
    EXPECT_EQ(app.service<engine::VehicleSettings>().behaviourPreset, 3);
    EXPECT_TRUE(level.slipImage->gameObject().activeSelf());
    // Just past the 2 s given to the power. The preset goes from 1 to 3 and must be back at 1.
    seconds(2.1f);
    EXPECT_FALSE(level.powerInUse);
    EXPECT_EQ(app.service<engine::VehicleSettings>().behaviourPreset, 1);
}

}  // namespace
