/*
 * Runs scenario text against the game and checks both what the steps change and how bad steps are
 * refused. Tests that use run open a session through the fixture first, then read the same App,
 * the gameControler instance or the transcript to see the effect. Others hand text to
 * parseScenario with the App's type registry and look at the parsed steps without running them.
 * Two tests go through runPlay with a scenario file, and judge it by exit code and printed output.
 */
#include <fstream>

#include <gmock/gmock.h>

#include "apps/play/runner.h"
#include "engine/sdk/platform.h"
#include "game/play/gameControler.h"
#include "tests/apps/play/play_fixture.h"

using namespace game;

namespace play_test {
namespace {

using ::testing::HasSubstr;

// The state and the key are set before the scene step, so the level is already chosen when scene 6
// loads. The text ends with a line break, which lets a test append further steps directly.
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
    // Clock and position are read while the game is paused. They are the baseline for both halves:
    // unchanged after the paused wait, ahead of it after the resume.
    const double paused = app.time().time;
    const glm::vec3 carAt = gameControler::Instance()->playerCar()->transform().position();
    // Throttle is applied so that a car ignoring the pause would move away from carAt. The wait
    // has to end although the game clock stands still, so its two seconds cannot be counted on
    // app.time().time.
    run("input throttle 1\nwait 2");
    // Exact equality is meant here: a frozen clock adds nothing, so there is no rounding to allow
    // for.
    EXPECT_EQ(app.time().time, paused);
    EXPECT_EQ(app.time().timeScale, 0.0f);
    EXPECT_EQ(gameControler::Instance()->playerCar()->transform().position(), carAt);
    run(R"(
      press UI/popups/pause/resumeButton
      expect inactive UI/popups/pause
      expect field gameControler.gamePause == false
      wait 1
    )");
    // The only wait after the resume is one second, so the clock should stand near paused + 1. The
    // two paused seconds must not show up in it, as that would give about paused + 3.
    EXPECT_NEAR(app.time().time, paused + 1.0, 0.05);
    EXPECT_EQ(app.time().timeScale, 1.0f);
    // No step sets the throttle again after the resume. The check relies on the input given during
    // the pause still holding, and asks for more than 1 unit gained along z.
    EXPECT_GT(gameControler::Instance()->playerCar()->transform().position().z, carAt.z + 1.0f);
}

// Writing steps are followed by a step that reads the result another way: calling changeControler
// with 2 must show up as state controlerNumber == 2. The starttime pair covers `until`: the flag
// is false right after the load, so the step has to let the game run, for at most 5 seconds, until
// it turns true.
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
    // The scenario text has no expect for its `online false` step, so the effect is read from the
    // Platform service here.
    EXPECT_FALSE(app.require<engine::sdk::Platform>().reachability().isInternetReachable());
}

// No wait stands between the restart press and the expects after it. The pause flag and the popup
// must therefore already be cleared when the press step is over.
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
    // Pausing brings the scale to 0, and no resume button was pressed in this test, so the restart
    // itself has to bring it back to 1.
    EXPECT_EQ(app.time().timeScale, 1.0f);
}

// One row of the table below. The message is matched as a substring, so a row may give just the
// part that matters, such as "not '1e300'", and leave out the position.
struct BrokenScenario {
    std::string text;
    std::string message;
};

// Reported line numbers start at 1 and count blank and comment lines too: in "\n\nwait" the step
// stands on the third line, hence test:3. Some rows fail on their wording; others need the step to
// run, like the coinsCounter comparison that reports the actual value 0.
TEST_F(PlayTest, BrokenScenariosFailNamingTheLine) {
    // Several numbers would look valid if cut to 32 bits: 4294967297 is 2^32 + 1 and would become
    // 1, and 4294967298 would become 2. 3000000000 lies just past the int maximum of 2147483647,
    // and 1e300 is a valid double but far outside the float range.
    const std::vector<BrokenScenario> cases = {
        {"bogus 1", "test:1: unknown step 'bogus'"},
        {"\n\nwait", "test:3: usage: wait SECONDS"},
        {"expect state nothing == 1", "'GameManager' has no field 'nothing'"},
        {"expect field Nothing.x == 1", "no component type 'Nothing'"},
        {"expect key coinsCounter ~ 1", "unknown comparison '~'"},
        {"call gameControler.changeControler", "'gameControler.changeControler' takes int"},
        {"expect log unquoted", "is not a value"},
        {"set-key coinsCounter int 1.5", "test:1: an int key needs a whole number"},
        {"# a comment\nexpect key coinsCounter == 5",
         "test:2: expect key coinsCounter == 5: expected key coinsCounter == 5, actual 0"},
        {"call gameControler.pauseGame1", "no 'gameControler' component in the scene"},
        {"press Nowhere", "no object at 'Nowhere'"},
        {"scene 9", "no scene with build index 9"},
        {"until key coinsCounter == 1 timeout 0.5",
         "timed out after 0.5 s waiting for key coinsCounter == 1 (actual 0)"},
        {"scene 6\nexpect field Text.text == \"3\"", "'Text' components in the scene"},
        // Numbers that would wrap, be undefined, run nothing or never end.
        {"wait -5", "a wait must be a number in 0..3600, not '-5'"},
        {"wait 0", "a wait must be above 0 seconds"},
        {"wait 1e9", "a wait must be a number in 0..3600, not '1e9'"},
        {"wait 1e300", "not '1e300'"},
        {"frames 2147483647", "a frame count must be a whole number in 1..1000000"},
        {"frames 0", "in 1..1000000, not '0'"},
        {"frames 1.5", "a frame count must be a whole number"},
        {"scene 4294967297", "a build index must be a whole number in 0..999"},
        {"until key coinsCounter == 1 timeout 1e12", "a timeout must be a number in 0..3600"},
        {"until key coinsCounter == 1 timeout -1", "a timeout must be a number in 0..3600"},
        {"set-key k int 3000000000", "a stored value must be a number in -2147483648..2147483647"},
        {"set-key k float 1e300", "not '1e300'"},
        {"input throttle 2", "an input value must be a number in -1..1"},
        {"call gameControler.changeControler 4294967298", "outside the int range"},
        {"call gameControler.changeControler 1e300", "'1e300' is not an argument"},
        {"call gameControler.changeControler true", "takes an int, got bool"},
        {"call gameControler.handleActivationOfAICars 1", "takes a bool, got int"},
        {"call gameControler.handleActivationOfAICars", "takes bool"},
        {"set-state CarNumber 4294967298", "integer 4294967298 is out of the int range"},
        {"set-state CarNumber \"two\"", "state CarNumber: expected an integer"},
        {"set-field gameControler.totalPowerTime 1e300", "out of the float range"},
    };
    // One session serves the whole table, so the order of rows matters. The row expecting no
    // gameControler in the scene has to stay ahead of the one that loads scene 6, and the rows
    // that expect coinsCounter to be 0 need it not to have been stored by an earlier row.
    open();
    for (const BrokenScenario& broken : cases) {
        // The rows share one assertion, so the trace is what tells a reader which scenario text
        // failed.
        SCOPED_TRACE(broken.text);
        // The matcher calls the lambda itself and checks the exception type as well as the text. A
        // row that throws something other than ScenarioFailure fails even if the wording fits.
        EXPECT_THAT([&] { run(broken.text); },
                    ::testing::ThrowsMessage<play::ScenarioFailure>(HasSubstr(broken.message)));
    }
}

// A long line or word is cut in the message, as values are.
TEST_F(PlayTest, LongWordsAreCutInMessages) {
    // Ten million characters, so a message that carried the whole word would be far over the limit
    // of 400. The repeated k makes the cut visible as "kkk...".
    const std::string blob(10'000'000, 'k');
    open();
    // The long word is tried in three places: as the step name, as a state name and as an object
    // path.
    for (const std::string& line : {blob, "expect state " + blob + " == 1", "press " + blob}) {
        try {
            run(line);
            // Reached only if run returns normally; without it a line that was accepted would pass
            // the test unnoticed.
            ADD_FAILURE() << "the line passed";
        } catch (const play::ScenarioFailure& failure) {
            EXPECT_LT(std::string(failure.what()).size(), 400u);
            EXPECT_THAT(failure.what(), HasSubstr("kkk..."));
        }
    }
}

// Every line, its argument included, is checked before anything runs: a bad argument on the last
// line fails before the scene of the first line loads.
TEST_F(PlayTest, ArgumentsAreCheckedBeforeAnythingRuns) {
    open();
    EXPECT_THAT([&] { run("scene 6\ncall gameControler.changeControler \"two\""); },
                ::testing::ThrowsMessage<play::ScenarioFailure>(HasSubstr("test:2: ")));
    // Loading scene 6 creates the instance, as the pause test relies on, so a null one here shows
    // that the first line did not take effect.
    EXPECT_EQ(gameControler::Instance(), nullptr);
    EXPECT_THAT(transcript.str(), ::testing::Not(HasSubstr("scenario 1")));
}

// The registry's rule, as for a button binding: a float fits an int method, an argument to a
// method that takes none is ignored, a bare word is text for a text method.
TEST_F(PlayTest, CallArgumentsFollowTheRegistrysRule) {
    // Only the registry is needed from the session. The steps are parsed and not run, so it does
    // not matter that no scene holding a gameControler has been loaded.
    const engine::TypeRegistry& types = open().app().types();
    std::istringstream in(
        "call gameControler.changeControler 2.0\n"
        "call gameControler.timezero 1\n"
        "call gameControler.handleActivationOfAICars false\n");
    const std::vector<play::Step> steps = play::parseScenario(in, "test", types);
    ASSERT_EQ(steps.size(), 3u);
    // The conversion is done during parsing: the step already holds the int 2, not the float that
    // was written.
    EXPECT_EQ(steps[0].argument, engine::Argument(2));
    // An ignored argument is dropped, not carried along, so the step holds the same empty Argument
    // as a call written without one.
    EXPECT_EQ(steps[1].argument, engine::Argument());
    EXPECT_EQ(steps[2].argument, engine::Argument(false));
}

// Each non-empty sample brings its own leading space, so the caller can append it straight to the
// method name and a method without an argument gets no trailing blank.
std::string sampleArgument(engine::ArgumentKind kind) {
    switch (kind) {
        case engine::ArgumentKind::None:
            return "";
        case engine::ArgumentKind::Int:
            return " 1";
        case engine::ArgumentKind::Float:
            return " 0.5";
        case engine::ArgumentKind::Bool:
            return " false";
        case engine::ArgumentKind::String:
            return " \"text\"";
    }
    // Needed for a kind value outside the listed cases. The switch has no default, which lets
    // compilers that check for it warn when a new kind is added without a sample.
    return "";
}

// Every registered operation of every component type can be named in a `call` step with an
// argument of its kind.
TEST_F(PlayTest, EveryRegisteredOperationIsCallableFromAScenario) {
    const engine::TypeRegistry& types = open().app().types();
    size_t methods = 0;
    for (const engine::TypeInfo* type : types.all()) {
        if (!type->isComponent()) {
            continue;
        }
        for (const engine::MethodInfo& method : type->methods) {
            const std::string line =
                "call " + type->name + "." + method.name + sampleArgument(method.argument);
            SCOPED_TRACE(line);
            std::istringstream in(line);
            const std::vector<play::Step> steps = play::parseScenario(in, "test", types);
            ASSERT_EQ(steps.size(), 1u);
            // ArgumentKind is numbered in the order of the Argument variant's alternatives, so
            // index and kind can be compared directly. A Bool method's " false" must therefore
            // arrive as a bool, not as text. Reordering either list breaks this.
            EXPECT_EQ(steps[0].argument.index(), static_cast<size_t>(method.argument));
            ++methods;
        }
    }
    // Guards against an empty pass: if the registry held no component methods, the loop above
    // would check nothing and still succeed.
    EXPECT_GT(methods, 50u);
    // The level controller's and the player car's public operations are among them.
    const engine::TypeInfo& level = *types.find("gameControler");
    // The loop above sees only what is registered and cannot notice a method that is gone, so
    // these are looked up by name.
    for (const char* name : {"GameStory", "resetCar", "handleActivationOfAICars", "hideControls",
                             "ChangeBehaviour", "setGameOver", "gameOverFunc", "gameWinFunc"}) {
        EXPECT_NE(level.method(name), nullptr) << name;
    }
    EXPECT_NE(types.find("carDamageControler")->method("PlayerGameOver"), nullptr);
}

TEST_F(PlayTest, ExampleScenarioPasses) {
    play::RunOptions options;
    options.scenario =
        std::filesystem::path(CARCOMBAT_CONTENT_DIR) / "scenarios/pause_and_resume.txt";
    std::ostringstream err;
    // runPlay gets everything through the options and makes its own run, which is why the test
    // does not call open first.
    const play::RunOutcome outcome = play::runPlay(options, transcript, err);
    EXPECT_EQ(outcome.exitCode, 0) << err.str() << transcript.str();
    EXPECT_THAT(transcript.str(), HasSubstr("paused"));
    EXPECT_THAT(transcript.str(), HasSubstr("resumed"));
}

// The exit popup's yes quits the application: the run ends there, cleanly.
TEST_F(PlayTest, QuittingFromTheMainMenuEndsTheScenarioThere) {
    open();
    // The two steps after the yes button must not be reached. run has to return normally all the
    // same, since a quit counts as an end of the scenario and not as a failure.
    run("scene 0\npress Canvas/privacyBox/declineButton\npress Canvas/playBox/exitButton\n"
        "press Canvas/exitBox/yesButton\nuntil key Level == 5 timeout 5\nexpect key Level == 5");
    EXPECT_TRUE(session->app().quitRequested());
    EXPECT_THAT(transcript.str(), HasSubstr("the game quit the application"));
    EXPECT_THAT(transcript.str(), ::testing::Not(HasSubstr("until key Level")));
}

// A scenario that ends on the purchase itself, with no frame after it, still reports it as
// spent. Before, the summary read "coins paid 700" and no "-300" line: the spending was only
// seen by a frame.
TEST_F(PlayTest, APurchaseOnTheLastStepIsCountedAsSpent) {
    const std::filesystem::path scenario = folder / "buy.txt";
    // The stream is a temporary, so it is flushed and closed at the end of this statement. Kept in
    // a named variable, it could still hold the text back when runPlay opens the file.
    std::ofstream(scenario) << "set-key coinsCounter int 1000\nscene 1\n"
                               "press Canvas/colours/colour1\n"
                               "press Canvas/colours/colour1/priceTag/buyButton\n"
                               "press Canvas/successMsg/confirmButton\n";
    play::RunOptions options;
    options.scenario = scenario;
    std::ostringstream err;
    // The numbers to expect: 1000 stored, 300 spent on the colour, 700 left.
    EXPECT_EQ(play::runPlay(options, transcript, err).exitCode, 0) << err.str();
    EXPECT_THAT(transcript.str(), HasSubstr("coins: -300 (balance 700)"));
    // The 1000 the scenario stored count as paid in, as any coins the run adds.
    EXPECT_THAT(transcript.str(), HasSubstr("summary: coins paid 1000, spent 300 (balance 700)"));
}

}  // namespace
}  // namespace play_test
