#include <fstream>

#include <gmock/gmock.h>

#include "apps/play/runner.h"
#include "tests/apps/play/play_fixture.h"

namespace play_test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// A fresh install walked from the main menu through every screen's buttons to campaign level 1,
// won by the bot, and back to the main menu; a second run on the same data skips the consent.
TEST_F(PlayTest, FromTheMenuAFreshInstallWinsLevelOneAndReturnsToTheMenu) {
    play::RunOptions options;
    options.fromMenu = true;
    options.dataDir = folder / "data";
    options.dumpState = folder / "state.json";
    std::ostringstream err;
    const play::RunOutcome outcome = play::runPlay(options, transcript, err);
    ASSERT_EQ(outcome.exitCode, 0) << err.str() << transcript.str();
    EXPECT_EQ(outcome.result, "win");
    const std::string road = transcript.str();
    size_t at = 0;
    for (const char* step :
         {"menu: screen 0 (mainMenu)", "privacy dialog shown: accept", "menu: screen 1 (shirtShop)",
          "menu: screen 2 (vehicleGarage)", "garage: vehicle 0", "menu: screen 3 (modeSelection)",
          "mode screen: Campaign", "menu: screen 5 (levelSelection)", "level screen: level 1",
          // The level opens once the interstitial has closed: nothing plays under the ad.
          "HandleInterstitialOpened", "HandleInterstitialClosed", "scene 6 (gameplay) loaded",
          "menu: screen 6 (gameplay)", "coins: +250", "menu: result: win",
          // The walk taps the popup's menu button once the win's interstitial has closed.
          "HandleInterstitialClosed", "result popup", "menu: back at the main menu"}) {
        at = road.find(step, at);
        ASSERT_NE(at, std::string::npos) << "missing, or out of order: " << step << "\n" << road;
    }
    std::ifstream in(*options.dumpState);
    const nlohmann::json store = nlohmann::json::parse(in)["store"];
    const nlohmann::json expected = {{"coinsCounter", 250}, {"ConsentSet", 1},   {"Privacy", 2},
                                     {"Level", 2},          {"currentLevel", 1}, {"levelPassed", 2},
                                     {"Car1", 2},           {"Car2", 1},         {"Car6", 1},
                                     {"shirt1", 2},         {"shirt5", 1},       {"rate", 1}};
    for (const auto& [key, value] : expected.items()) {
        EXPECT_EQ(store[key], value) << key;
    }

    transcript.str("");
    options.dumpState.reset();
    EXPECT_EQ(play::runPlay(options, transcript, err).exitCode, 0) << err.str();
    EXPECT_THAT(transcript.str(), HasSubstr("no privacy dialog (consent is stored)"));
    EXPECT_THAT(transcript.str(), HasSubstr("coins paid 250 (balance 500)"));
}

// With enough coins the walk buys the vehicle it came for; the purchase is stored, the summary
// counts it apart from the win's pay, and the next run drives it without buying again.
TEST_F(PlayTest, FromTheMenuABoughtVehicleIsPaidOnceAndKept) {
    open();
    run("set-key coinsCounter int 1250\n");
    session.reset();
    play::RunOptions options;
    options.fromMenu = true;
    options.car = 1;
    options.dataDir = folder / "data";
    options.dumpState = folder / "state.json";
    std::ostringstream err;
    ASSERT_EQ(play::runPlay(options, transcript, err).exitCode, 0) << err.str() << transcript.str();
    EXPECT_THAT(transcript.str(), HasSubstr("garage: vehicle 1 (Bulldog), buy for 1000 coins"));
    EXPECT_THAT(transcript.str(), HasSubstr("coins paid 250, spent 1000 (balance 500)"));
    std::ifstream in(*options.dumpState);
    EXPECT_EQ(nlohmann::json::parse(in)["store"]["Car2"], 2);

    transcript.str("");
    options.dumpState.reset();
    ASSERT_EQ(play::runPlay(options, transcript, err).exitCode, 0) << err.str();
    EXPECT_THAT(transcript.str(), Not(HasSubstr("buy for")));
    EXPECT_THAT(transcript.str(), HasSubstr("garage: vehicle 1 (Bulldog), choose"));
    EXPECT_THAT(transcript.str(), HasSubstr("coins paid 250 (balance 750)"));
}

TEST_F(PlayTest, FromTheMenuALockedLevelOrVehicleIsRefusedAsTheScreensRefuseIt) {
    struct Case {
        int level;
        int car;
        const char* message;
    };
    for (const Case& c : {Case{3, 0, "level 3 is locked: the level screen plays levels 1..1"},
                          Case{1, 2, "vehicle 2 (Viper) is locked"}}) {
        SCOPED_TRACE(c.message);
        play::RunOptions options;
        options.fromMenu = true;
        options.level = c.level;
        options.car = c.car;
        std::ostringstream err;
        EXPECT_EQ(play::runPlay(options, transcript, err).exitCode, 1);
        EXPECT_THAT(err.str(), HasSubstr(c.message));
        EXPECT_THAT(transcript.str(), Not(HasSubstr("the bot plays")));
    }
}

}  // namespace
}  // namespace play_test
