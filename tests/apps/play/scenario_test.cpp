#include <gmock/gmock.h>

#include "apps/play/runner.h"
#include "engine/sdk/platform.h"
#include "game/play/gameControler.h"
#include "tests/apps/play/play_fixture.h"

using namespace game;

namespace play_test {
namespace {

using ::testing::HasSubstr;

const char* openCampaign = R"(
  set-state carrierMode true   # a campaign level, chosen as the menus would
  set-state CarNumber 0
  set-key currentLevel int 1
  scene 6
)";

TEST_F(PlayTest, PauseAndResumeFreezeAndRestoreTheClock) {
    engine::App& app = open().app();
    run(openCampaign + std::string(R"(
      wait 1
      press UI/hud/pauseButton
      expect field gameControler.gamePause == true
      expect active UI/popups/pause
    )"));
    const double paused = app.time().time;
    const glm::vec3 carAt = gameControler::Instance()->playerCar()->transform().position();
    run("input throttle 1\nwait 2");
    EXPECT_EQ(app.time().time, paused);
    EXPECT_EQ(app.time().timeScale, 0.0f);
    EXPECT_EQ(gameControler::Instance()->playerCar()->transform().position(), carAt);
    run(R"(
      press UI/popups/pause/resumeButton
      expect inactive UI/popups/pause
      expect field gameControler.gamePause == false
      wait 1
    )");
    EXPECT_NEAR(app.time().time, paused + 1.0, 0.05);
    EXPECT_EQ(app.time().timeScale, 1.0f);
    EXPECT_GT(gameControler::Instance()->playerCar()->transform().position().z, carAt.z + 1.0f);
}

TEST_F(PlayTest, ScenarioStepsReachTheGame) {
    engine::App& app = open().app();
    run(R"(
      set-state rocketLeagueMode true
      set-state CarNumber 0
      set-key rocketModeCurrentLevel int 1
      scene 6
      expect field gameControler.starttime == false
      until field gameControler.starttime == true timeout 5
      expect field gameControler.Timer <= 60
      call gameControler.changeControler 2
      expect state controlerNumber == 2
      set-field gameControler.totalPowerTime 5.5
      expect field gameControler.totalPowerTime == 5.5
      call gameControler.ChangeBehaviour
      expect log "ChangeBehaviourFunction"
      set-key Volume float 0.25
      expect key Volume == 0.25
      online false
      bot on
      wait 2
      bot off
    )");
    EXPECT_FALSE(app.service<engine::sdk::Platform>().reachability().isInternetReachable());
}

TEST_F(PlayTest, PressingRestartFromThePausePopupReloadsTheLevelAfterTheClick) {
    engine::App& app = open().app();
    run(R"(
      set-state carrierMode true
      set-state CarNumber 0
      set-key currentLevel int 1
      scene 6
      press UI/hud/pauseButton
      expect field gameControler.gamePause == true
      press UI/popups/pause/restartButton
      expect field gameControler.gamePause == false
      expect inactive UI/popups/pause
    )");
    EXPECT_EQ(app.time().timeScale, 1.0f);
}

struct BrokenScenario {
    std::string text;
    std::string message;
};

TEST_F(PlayTest, BrokenScenariosFailNamingTheLine) {
    const std::vector<BrokenScenario> cases = {
        {"bogus 1", "test:1: unknown step 'bogus'"},
        {"\n\nwait", "test:3: usage: wait SECONDS"},
        {"expect state nothing == 1", "'GameManager' has no field 'nothing'"},
        {"expect field Nothing.x == 1", "no component type 'Nothing'"},
        {"expect key coinsCounter ~ 1", "unknown comparison '~'"},
        {"call gameControler.changeControler", "'gameControler.changeControler' takes int"},
        {"expect log unquoted", "is not a value"},
        {"set-key coinsCounter int 1.5",
         "test:1: set-key coinsCounter int 1.5: an int key needs a whole number"},
        {"# a comment\nexpect key coinsCounter == 5",
         "test:2: expect key coinsCounter == 5: expected key coinsCounter == 5, actual 0"},
        {"call gameControler.pauseGame1", "no 'gameControler' component in the scene"},
        {"press Nowhere", "no object at 'Nowhere'"},
        {"scene 9", "no scene with build index 9"},
        {"until key coinsCounter == 1 timeout 0.5",
         "timed out after 0.5 s waiting for key coinsCounter == 1 (actual 0)"},
        {"scene 6\nexpect field Text.text == \"3\"", "'Text' components in the scene"},
    };
    open();
    for (const BrokenScenario& broken : cases) {
        SCOPED_TRACE(broken.text);
        EXPECT_THAT([&] { run(broken.text); },
                    ::testing::ThrowsMessage<play::ScenarioFailure>(HasSubstr(broken.message)));
    }
}

TEST_F(PlayTest, ExampleScenarioPasses) {
    play::RunOptions options;
    options.scenario =
        std::filesystem::path(CARCOMBAT_CONTENT_DIR) / "scenarios/pause_and_resume.txt";
    std::ostringstream err;
    const play::RunOutcome outcome = play::runPlay(options, transcript, err);
    EXPECT_EQ(outcome.exitCode, 0) << err.str() << transcript.str();
    EXPECT_THAT(transcript.str(), HasSubstr("paused"));
    EXPECT_THAT(transcript.str(), HasSubstr("resumed"));
}

}  // namespace
}  // namespace play_test
