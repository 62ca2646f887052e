/*
 * Exercises how a gameplay level is built and started in campaign, free and football mode, then
 * its waves, steering panel, banner and briefing text. openGameplay builds the level and stops
 * before its first frame, while startGameplay also takes it into play, so a test picks the one
 * that shows the moment it checks. Level choices go in through GameplayOptions, and results are
 * read from the controller, the scene, the app's services and the GameManager singleton. The
 * singleton outlives a level, so tests that start several levels in a loop set the values they
 * depend on again before each start.
 */
#include <gmock/gmock.h>

#include <functional>

#include "engine/physics/Rigidbody.h"
#include "engine/sdk/platform.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/vehicle_settings.h"
#include "game/play/BookReadingScript.h"
#include "game/play/fadingProcess.h"
#include "game/services/AdService.h"
#include "game/state/GameManager.h"
#include "game/state/gameConstants.h"
#include "tests/support/gameplay_fixture.h"

using namespace game;

namespace {

using testing_support::GameplayOptions;
using testing_support::PlayMode;

// Gives the tests one definition of a parked car: untagged, first child off, not drivable, engine
// off and body kinematic, all at once. The car passed to parked() must have a child, a
// VehicleController and a Rigidbody, because their pointers are used unchecked.
class LevelSetupTest : public testing_support::GameplayTest {
protected:
    bool parked(engine::GameObject& car) {
        return car.compareTag("Untagged") && !car.child(0)->activeSelf() &&
               !car.getComponent<engine::VehicleController>()->canControl &&
               !car.getComponent<engine::VehicleController>()->engineRunning &&
               car.getComponent<engine::Rigidbody>()->kinematic();
    }
};

TEST_F(LevelSetupTest, CreationResetsCountersAndBuildsTheChosenCampaignLevel) {
    GameManager& state = GameManager::Instance();
    // Leftovers of an earlier level, including a clock stopped by the line below. Building the
    // level must clear them: the counters go to 0, but nextAICarNumber goes to 2, the index of the
    // first parked car in the parking test.
    state.enemyCounter = 5;
    state.playerGoals = 3;
    state.nextAICarNumber = 7;
    app.time().timeScale = 0.0f;
    gameControler& level = openGameplay({.level = 3, .carNumber = 2});
    EXPECT_EQ(state.enemyCounter, 0);
    EXPECT_EQ(state.playerGoals, 0);
    EXPECT_EQ(state.nextAICarNumber, 2);
    EXPECT_EQ(app.time().timeScale, 1.0f);
    EXPECT_TRUE(gameConstants::gameStarted());
    EXPECT_EQ(gameControler::Instance(), &level);
    EXPECT_EQ(level.gameLevels.size(), 15u);
    EXPECT_TRUE(level.freeModeGameLevels.empty());
    // Levels count from 1 and the table from 0, so level 3 is gameLevels[2]. The car number is
    // used as it stands: car 2 wears the shirt on shirtMesh[2].
    EXPECT_TRUE(level.gameLevels[2]->activeSelf());
    EXPECT_FALSE(level.gameLevels[1]->activeSelf());
    EXPECT_TRUE(playerCar().activeInHierarchy());
    EXPECT_EQ(playerCar().name(), "playerCar2");
    EXPECT_EQ(level.CurrentPowerTime, level.totalPowerTime);
    const auto& shirt = level.carcontroler.shirtsMat[0];
    EXPECT_EQ(level.carcontroler.shirtMesh[2]->sharedMaterial(), shirt);
    EXPECT_EQ(app.service<engine::VehicleSettings>().behaviourPreset, 1);
}

TEST_F(LevelSetupTest, AShortDesignTableIsABrokenLevelBuildNamedInTheError) {
    struct Case {
        const char* table;
        std::function<void(gameControler&)> breakAndUse;
    };
    const Case cases[] = {
        {"carcontroler.shirtsMat",
         [](gameControler& level) {
             // This table keeps its length; the chosen colour is what lies beyond its end.
             GameManager::Instance().shirtColor = 5;
             level.changeShirt();
         }},
        {"popUps",
         [](gameControler& level) {
             // Entries 0 to 2 remain, and the pause popup is number 3.
             level.popUps.resize(3);
             level.pauseGame1();
         }},
        {"gameCanvas",
         [](gameControler& level) {
             level.gameCanvas.resize(3);
             level.hideControls();
         }},
        {"highLighters",
         [](gameControler& level) {
             // Control type 2 is highlighted by entry 1, which is gone once a single entry is
             // left.
             level.highLighters.resize(1);
             level.changeControler(2);
         }},
        {"rewardText",
         [](gameControler& level) {
             level.rewardText.resize(1);
             level.activeStars();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        // The first case leaves colour 5 in the singleton, and building a level puts the chosen
        // shirt on the car. Without this reset the next start could throw here, outside the try
        // block.
        GameManager::Instance().shirtColor = 0;
        gameControler& level = startGameplay();
        try {
            c.breakAndUse(level);
            // Reached when nothing was thrown. The failure is not fatal, so the remaining tables
            // are still tried.
            ADD_FAILURE() << "the short table was accepted";
        } catch (const engine::Error& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr(c.table));
        }
    }
}

TEST_F(LevelSetupTest, EnemiesBeyondTheFirstTwoAreParked) {
    // Campaign, 5 cars: cars 2..4 parked but active.
    openGameplay({.enemiesInPlayedSet = 5});
    EXPECT_FALSE(parked(enemy(0, 0)));
    EXPECT_FALSE(parked(enemy(0, 1)));
    for (int index = 2; index < 5; ++index) {
        EXPECT_TRUE(parked(enemy(0, index))) << index;
        EXPECT_TRUE(enemy(0, index).activeSelf());
    }
}

TEST_F(LevelSetupTest, CampaignWithTwoEnemiesParksNone) {
    openGameplay({.enemiesInPlayedSet = 2});
    // A parked car is tagged "Untagged", so the "Enemy" tag is enough to show that this one was
    // left alone.
    EXPECT_TRUE(enemy(0, 0).compareTag("Enemy"));
    EXPECT_TRUE(enemy(0, 1).compareTag("Enemy"));
}

TEST_F(LevelSetupTest, FreeModeOpensFreeLevelOneWithSetFifteenAndDeactivatesParkedCars) {
    gameControler& level = openGameplay({.mode = PlayMode::Free, .enemiesInPlayedSet = 4});
    EXPECT_TRUE(level.gameLevels.empty());
    // An ASSERT, because the next line reads entry 0 and must not run on an empty table.
    ASSERT_EQ(level.freeModeGameLevels.size(), 1u);
    EXPECT_TRUE(level.freeModeGameLevels[0]->activeSelf());
    // The first argument is the enemy set: 0 for the first campaign level, 15 for free mode and 16
    // to 18 for football.
    EXPECT_TRUE(parked(enemy(15, 2)));
    // Parked cars stay active in the campaign test above; here the one beyond the set's third car
    // is switched off as well.
    EXPECT_FALSE(enemy(15, 3).activeSelf());
    EXPECT_TRUE(enemy(15, 1).compareTag("Enemy"));
}

TEST_F(LevelSetupTest, NoModeChosenBuildsNoLevel) {
    gameControler& level = openGameplay({.mode = PlayMode::None});
    EXPECT_TRUE(level.gameLevels.empty() && level.freeModeGameLevels.empty() &&
                level.rocketLeagueGameLevels.empty());
}

TEST_F(LevelSetupTest, CampaignStartsPlayAtTheFirstFrameAndASecondHidegamestoryDoesNothing) {
    gameControler& level = startGameplay();
    EXPECT_TRUE(level.starttime);
    EXPECT_TRUE(level.stopReapeat);
    EXPECT_TRUE(canvasShown(0) && canvasShown(3));
    EXPECT_EQ(gameConstants::store().getInt("rate"), 1);
    // Hiding the controls first makes a repeat visible: had the second hidegamestory acted again,
    // the controls would be back.
    level.hideControls();
    level.hidegamestory();
    EXPECT_FALSE(canvasShown(0)) << "controls stay as they are";
}

TEST_F(LevelSetupTest, FootballCountsDownThenReleasesEveryCar) {
    gameControler& level = startGameplay({.mode = PlayMode::Football, .difficulty = 2});
    // Difficulty 2 plays entry 1 of the football levels and lasts 90 s, while the default
    // difficulty starts at 01:00.
    EXPECT_EQ(level.Timer, 90.0f);
    EXPECT_TRUE(level.ball->activeSelf());
    EXPECT_FALSE(level.carcontroler.playerCars[4]->activeSelf())
        << "no second player car on the kick-off spot";
    EXPECT_TRUE(level.rocketLeagueGameLevels[1]->activeSelf());
    EXPECT_EQ(level.gameCountText->text, "3");
    EXPECT_TRUE(level.Story->activeSelf());
    EXPECT_FALSE(level.starttime);
    // The player's car waits for "GO" as the AI cars do.
    EXPECT_FALSE(playerCar().getComponent<engine::VehicleController>()->canControl);
    EXPECT_TRUE(playerCar().getComponent<engine::Rigidbody>()->kinematic());
    // The count steps once a second from "3". 2.9 s falls just before "GO" and the further 0.15 s
    // just after it, so the two checks show that the car is held right up to that step.
    seconds(2.9f);
    EXPECT_FALSE(playerCar().getComponent<engine::VehicleController>()->canControl);
    EXPECT_EQ(level.gameCountText->text, "1");
    seconds(0.15f);
    EXPECT_EQ(level.gameCountText->text, "GO");
    EXPECT_FALSE(level.Story->activeSelf());
    EXPECT_TRUE(level.starttime);
    // "GO" must release both cars in the three football sets, not just those of the difficulty
    // being played.
    for (int set = 16; set <= 18; ++set) {
        for (int index = 0; index < 2; ++index) {
            engine::GameObject& car = enemy(set, index);
            EXPECT_TRUE(car.getComponent<engine::VehicleController>()->canControl);
            EXPECT_FALSE(car.getComponent<engine::Rigidbody>()->kinematic());
        }
    }
    EXPECT_TRUE(playerCar().getComponent<engine::VehicleController>()->engineRunning);
}

TEST_F(LevelSetupTest, AWaveAtCounterNineOfTargetTenSpawnsOneCarAtPoseNine) {
    GameplayOptions options;
    options.levelTargets[0] = 10;
    gameControler& level = startGameplay(options);
    // With 9 of 10 enemies destroyed there is room for one more, 10 - 9 = 1, so the wave adds a
    // single car. The counter also picks its pose, EnemyPoses[9].
    GameManager::Instance().enemyCounter = 9;
    // The level's own set carries the same tag, so the wave is measured as a difference.
    const size_t before = scene().findAllWithTag("Enemy").size();
    level.playAnim = true;
    level.GameStory();
    EXPECT_TRUE(level.levelAnimations[0]->activeSelf());
    const auto enemies = scene().findAllWithTag("Enemy");
    ASSERT_EQ(enemies.size(), before + 1);
    // Taking back() as the new car relies on findAllWithTag listing the newest object last.
    EXPECT_EQ(enemies.back()->transform().position(),
              level.carcontroler.EnemyPoses[9]->transform().position());
    // The checks sit just past 3 s and 5 s after GameStory: the fade has begun by the first and
    // the level animation is over by the second. They are upper bounds and do not pin the exact
    // moments.
    seconds(3.05f);
    EXPECT_TRUE(level.fadingScript->enabled());
    seconds(2.05f);
    EXPECT_FALSE(level.levelAnimations[0]->activeSelf());
    EXPECT_FALSE(level.playAnim);
}

TEST_F(LevelSetupTest, SteeringPanelSwitchesTheControlType) {
    gameControler& level = startGameplay();
    level.activeControlerPanel();
    EXPECT_TRUE(level.IsControlerEnabled);
    EXPECT_TRUE(popup(7).activeSelf());
    EXPECT_FALSE(canvasShown(0));
    // Types count from 1 and the highlighters from 0, so type 2 lights entry 1. Choosing also
    // closes the panel, popup 7, and brings the driving controls back.
    level.changeControler(2);
    EXPECT_EQ(app.service<engine::VehicleSettings>().mobileControl,
              engine::MobileControl::SteeringWheel);
    EXPECT_EQ(GameManager::Instance().controlerNumber, 2);
    EXPECT_TRUE(level.highLighters[1]->activeSelf());
    EXPECT_FALSE(level.highLighters[0]->activeSelf());
    EXPECT_FALSE(popup(7).activeSelf());
    EXPECT_FALSE(level.IsControlerEnabled);
    EXPECT_TRUE(canvasShown(0) && canvasShown(3));
    level.changeControler(0);
    EXPECT_EQ(app.service<engine::VehicleSettings>().mobileControl,
              engine::MobileControl::SteeringWheel)
        << "an unknown type leaves the type unchanged";
    // The reload builds a fresh controller, so the level reference must not be used after this
    // call. The steering type survives because it is held by an app service and not by the level.
    level.restart();
    EXPECT_EQ(app.service<engine::VehicleSettings>().mobileControl,
              engine::MobileControl::SteeringWheel)
        << "the steering type lasts for the run, across reloads";
}

// The level's steering panel highlights the scheme in use, chosen in the main menu or in an
// earlier level of the run; before, it always highlighted the buttons.
TEST_F(LevelSetupTest, SteeringPanelOpensOnTheSchemeInUse) {
    // Set before the level starts, since the highlight is chosen during the start: type 3 lights
    // entry 2.
    GameManager::Instance().controlerNumber = 3;
    gameControler& level = startGameplay();
    EXPECT_TRUE(level.highLighters[2]->activeSelf());
    EXPECT_FALSE(level.highLighters[0]->activeSelf() || level.highLighters[1]->activeSelf());
}

// The panel stays open while the level plays on: a result or the pause that comes meanwhile hides
// the driving controls, and closing the panel then leaves them hidden. Before, they came back
// over the result popup and the car could be driven under it.
TEST_F(LevelSetupTest, ASteeringChoiceAfterAResultOrAPauseLeavesTheControlsHidden) {
    // The list holds character pointers; making each one a std::string lets == compare the text.
    for (const std::string ending : {"win", "loss", "pause"}) {
        SCOPED_TRACE(ending);
        gameControler& level = startGameplay();
        level.activeControlerPanel();
        // A win or loss is marked by its flag alone. gameWinFunc and gameOverFunc, which would
        // close the panel, are not called, so the panel is still open when the choice arrives. The
        // choice is stored all the same, but the controls must stay hidden.
        if (ending == "pause") {
            level.pauseGame1();
        } else {
            (ending == "win" ? level.gameWin : level.gameOver) = true;
        }
        level.changeControler(2);
        EXPECT_FALSE(popup(7).activeSelf());
        EXPECT_EQ(GameManager::Instance().controlerNumber, 2);
        EXPECT_FALSE(canvasShown(0) || canvasShown(3));
    }
}

// A result or a pause that comes while the steering panel is open leaves its popup the one
// dialog on the screen: the panel closes and the steering stays as it was. Before, the panel
// stayed over the result or pause popup.
TEST_F(LevelSetupTest, AResultOrAPauseClosesAnOpenSteeringPanel) {
    struct Case {
        const char* ending;
        // Serves both as the popup expected on the screen and as the key that picks the branch
        // below: 0 win, 2 loss, 3 pause.
        int resultPopup;
    };
    for (const Case item : {Case{"win", 0}, Case{"loss", 2}, Case{"pause", 3}}) {
        SCOPED_TRACE(item.ending);
        // Starts from a known type, because the singleton keeps its value between cases. Closing
        // the panel without a choice must leave this 1 in place.
        GameManager::Instance().controlerNumber = 1;
        gameControler& level = startGameplay();
        level.activeControlerPanel();
        if (item.resultPopup == 0) {
            // The flag has to come first: gameWinFunc does nothing for a level that is not marked
            // as won.
            level.gameWin = true;
            level.gameWinFunc();
        } else if (item.resultPopup == 2) {
            level.gameOver = true;
            level.gameOverFunc();
        } else {
            // The pause button and the steering button in one frame, the steering's first.
            level.pauseGame1();
        }
        // A win shows level complete or, after the last level, the final win.
        EXPECT_TRUE(popup(item.resultPopup).activeSelf() ||
                    (item.resultPopup == 0 && popup(4).activeSelf()));
        EXPECT_FALSE(popup(7).activeSelf());
        EXPECT_FALSE(level.IsControlerEnabled);
        EXPECT_EQ(GameManager::Instance().controlerNumber, 1);
        EXPECT_FALSE(canvasShown(0) || canvasShown(3));
        level.activeControlerPanel();
        EXPECT_FALSE(popup(7).activeSelf()) << "the panel opens no more over the popup";
    }
}

TEST_F(LevelSetupTest, TheBannerIsHiddenAtTheFirstFrame) {
    auto& ads = app.require<engine::sdk::Platform>().simulatedAds();
    AdService& service = make("AdService").addComponent<AdService>();
    service.InterstitialIds = {"interstitial"};
    service.InitializeAds();
    seconds(2.0f);
    // The simulated ads must be ready before the level opens; without them the count of hide calls
    // below would prove nothing.
    ASSERT_TRUE(service.initialized);
    openGameplay();
    auto hides = [&] {
        // Held in a local so that begin() and end() belong to the same list, even if calls()
        // returns a new one each time.
        const auto calls = ads.calls();
        return std::count_if(calls.begin(), calls.end(), [](const engine::sdk::AdCallRecord& call) {
            return call.format == engine::sdk::AdFormat::banner &&
                   call.call == engine::sdk::AdCall::hide;
        });
    };
    // Building the level must not hide the banner yet; the single call belongs to the first frame.
    EXPECT_EQ(hides(), 0);
    frames(1);
    EXPECT_EQ(hides(), 1);
}

TEST_F(LevelSetupTest, BriefingTypesTheLineForTheLevelLetterByLetter) {
    gameControler& level = startGameplay({.level = 5});
    // The script appends to the label, so text already there would spoil the comparisons below.
    level.storyText->text = "";
    // Steps of 1 ms let the checks fall closely around a letter: none at 0.099 s, the first by
    // 0.101 s and the second by 0.151 s. Frames of 1/60 s are too coarse for that.
    frameStep = 0.001f;
    auto& briefing = make("briefing").addComponent<BookReadingScript>();
    seconds(0.099f);
    EXPECT_EQ(level.storyText->text, "");
    seconds(0.002f);
    EXPECT_EQ(level.storyText->text, "S");
    seconds(0.05f);
    EXPECT_EQ(level.storyText->text, "St");
    seconds(1.0f);
    EXPECT_EQ(level.storyText->text, "Start Mission");
    // The count matches the length of "Start Mission": 5 letters, a space and 7 letters.
    EXPECT_EQ(briefing.Count, 13);
    // Switching the object off and on types the line again from its first letter, behind the text
    // already in the label.
    briefing.gameObject().setActive(false);
    briefing.gameObject().setActive(true);
    seconds(1.0f);
    EXPECT_EQ(level.storyText->text, "Start MissionStart Mission")
        << "the label is not cleared first";
}

}  // namespace
