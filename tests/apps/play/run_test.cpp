#include <fstream>

#include <gmock/gmock.h>

#include "apps/play/runner.h"
#include "engine/sdk/platform.h"
#include "tests/apps/play/play_fixture.h"

namespace play_test {
namespace {

using ::testing::HasSubstr;

nlohmann::json readDump(const std::filesystem::path& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in);
}

TEST_F(PlayTest, BotWinsCampaignLevelOneAndIsPaid) {
    play::RunOptions options;
    options.dumpState = folder / "state.json";
    std::ostringstream err;
    const play::RunOutcome outcome = play::runPlay(options, transcript, err);
    EXPECT_EQ(outcome.exitCode, 0) << err.str();
    EXPECT_EQ(outcome.result, "win") << transcript.str();
    const nlohmann::json dump = readDump(*options.dumpState);
    EXPECT_EQ(dump["store"]["coinsCounter"], 250);
    EXPECT_EQ(dump["store"]["Level"], 2);
    EXPECT_EQ(dump["gameState"]["enemyCounter"], 2);
    EXPECT_EQ(dump["controller"]["gameWin"], true);
    EXPECT_THAT(transcript.str(), HasSubstr("enemy destroyed: 2/2"));
    EXPECT_THAT(transcript.str(), HasSubstr("coins: +250 (balance 250)"));
}

// A wave car destroyed after the win counts past the set's size; the transcript marks the line
// so that "3/2" does not read as a miscount.
TEST_F(PlayTest, EnemiesDestroyedAfterTheResultAreMarkedSo) {
    open();
    run("set-state carrierMode true\nset-state CarNumber 0\nset-key currentLevel int 1\nscene 6\n"
        "frames 2\nset-state enemyCounter 2\nframes 2\nset-state enemyCounter 3\nframes 2");
    EXPECT_THAT(transcript.str(), HasSubstr("enemy destroyed: 2/2\n"));
    EXPECT_THAT(transcript.str(), HasSubstr("enemy destroyed: 3/2 (after the result)"));
}

// The bot plays as a person would, through the on-screen controls: with each steering type the
// game offers (buttons, wheel, tilt) it wins level 1. Before, the driving buttons had no effect.
TEST_F(PlayTest, EverySteeringTypeDrivesTheCarToAWin) {
    open();
    for (int type = 1; type <= 3; ++type) {
        SCOPED_TRACE(type);
        run("set-state carrierMode true\nset-state CarNumber 0\nset-key currentLevel int 1\n"
            "scene 6\ncall gameControler.changeControler " +
            std::to_string(type) +
            "\nbot on\nuntil field gameControler.gameWin == true timeout 200\nbot off");
    }
}

// A fault that still escapes a frame ends the run with where and when, and the store keeps what
// was written before it.
class FailingPart : public engine::Behaviour<FailingPart> {
public:
    static void describe(engine::TypeBuilder<FailingPart>& type) { type.name("FailingPart"); }
    void update() override { throw engine::Error("the part broke"); }
};

TEST_F(PlayTest, AnErrorDuringPlayIsReportedAndTheStoreKeepsItsWrites) {
    open();
    run("set-state carrierMode true\nset-state CarNumber 0\nset-key currentLevel int 2\n"
        "set-key coinsCounter int 300\nscene 6\nwait 1");
    session->app().scene().createObject("broken").addComponent<FailingPart>();
    try {
        session->frame();
        FAIL() << "the error went unreported";
    } catch (const engine::Error& error) {
        EXPECT_THAT(error.what(), HasSubstr("error during play at 1."));
        EXPECT_THAT(error.what(), HasSubstr("in scene 6: the part broke"));
    }
    EXPECT_THAT(transcript.str(), HasSubstr("error during play"));
    session.reset();
    open();
    run("expect key coinsCounter == 300\nexpect key currentLevel == 2");
}

TEST_F(PlayTest, FootballMatchRunsToTheWhistle) {
    play::RunOptions options;
    options.mode = play::PlayMode::Football;
    options.difficulty = 1;
    options.dumpState = folder / "state.json";
    std::ostringstream err;
    const play::RunOutcome outcome = play::runPlay(options, transcript, err);
    EXPECT_EQ(outcome.exitCode, 0) << err.str();
    EXPECT_THAT(outcome.result, ::testing::AnyOf("win", "loss"));
    const nlohmann::json dump = readDump(*options.dumpState);
    EXPECT_LT(dump["controller"]["Timer"].get<float>(), 1.0f);
    EXPECT_NE(dump["controller"]["gameWin"], dump["controller"]["gameOver"]);
    EXPECT_EQ(outcome.result == "win",
              dump["gameState"]["playerGoals"] > dump["gameState"]["enemyGoals"]);
    // A won match is on the leaderboard when the run ends (it used to end a frame too soon).
    if (outcome.result == "win") {
        EXPECT_THAT(transcript.str(),
                    HasSubstr("leaderboard: " + dump["gameState"]["playerGoals"].dump() +
                              " goals reported to football_goals"));
    }
}

// The runner keeps the store in the data folder: a second run sees the first run's coins.
TEST_F(PlayTest, DataFolderKeepsProgressBetweenRuns) {
    play::RunOptions options;
    options.dataDir = folder / "data";
    options.dumpState = folder / "state.json";
    std::ostringstream err;
    ASSERT_EQ(play::runPlay(options, transcript, err).result, "win") << err.str();
    ASSERT_EQ(play::runPlay(options, transcript, err).result, "win") << err.str();
    EXPECT_EQ(readDump(*options.dumpState)["store"]["coinsCounter"], 500);
}

// A kept data folder's progress is the player's own: a locked level is refused, as the level
// screen refuses it, and nothing is unlocked. Before, "--level 9" unlocked levels up to 9 in the
// kept store for good.
TEST_F(PlayTest, AKeptDataFolderRefusesALockedLevelAndUnlocksNothing) {
    play::RunOptions options;
    options.dataDir = folder / "data";
    options.level = 3;
    std::ostringstream err;
    EXPECT_EQ(play::runPlay(options, transcript, err).exitCode, 1);
    EXPECT_THAT(err.str(), HasSubstr("level 3 is locked in this data folder (levels up to 1"));
    open();
    run("expect key Level <= 1\nexpect key currentLevel <= 1");
}

// The leaderboard is kept in the data folder too: the goals of a won match are still on the
// board in the next run, and each report shows in the transcript. Before, scores lived in memory
// and were gone when the run ended.
TEST_F(PlayTest, DataFolderKeepsTheLeaderboardBetweenRuns) {
    for (const int goals : {3, 5}) {
        open();
        run("set-state rocketLeagueMode true\nset-state CarNumber 0\n"
            "set-key rocketModeCurrentLevel int 1\nscene 6\nwait 4\nset-state playerGoals " +
            std::to_string(goals) +
            "\nset-field gameControler.gameWin true\ncall gameControler.gameWinFunc\nwait 1");
        session.reset();
    }
    open();
    EXPECT_EQ(
        session->app().require<engine::sdk::Platform>().simulatedGamesServices().reportedScores(),
        (std::vector<engine::sdk::ScoreEntry>{{"football_goals", 3}, {"football_goals", 5}}));
    EXPECT_THAT(transcript.str(), HasSubstr("leaderboard: 5 goals reported to football_goals"));
}

TEST_F(PlayTest, BrokenContentFailsTheRunWithItsMessage) {
    const std::filesystem::path content = folder / "content";
    std::filesystem::create_directories(content / "scenes");
    std::ofstream(content / "build.json")
        << R"({"scenes": [{"index": 6, "name": "gameplay", "file": "scenes/6.json"}]})";
    std::ofstream(content / "scenes/6.json") << R"({"objects": [{"name": "bgSound"}]})";
    play::RunOptions options;
    options.contentDir = content;
    std::ostringstream err;
    EXPECT_EQ(play::runPlay(options, transcript, err).exitCode, 1);
    EXPECT_THAT(err.str(), HasSubstr("6.json: required object 'playerPos' is missing"));
}

// A start reads only the scenes it opens; the content check reads them all. A broken menu file
// leaves the level playable, fails its own first load and fails the check, naming the file.
TEST_F(PlayTest, BrokenSceneFailsItsFirstLoadAndTheContentCheckNotTheStart) {
    const std::filesystem::path content = folder / "content";
    std::filesystem::create_directories(content);
    const std::filesystem::path gameplay =
        std::filesystem::absolute(std::filesystem::path(CARCOMBAT_CONTENT_DIR) / "scenes");
    std::ofstream(content / "build.json")
        << R"({"scenes": [{"index": 0, "name": "mainMenu", "file": "menu.json"},
                          {"index": 6, "name": "gameplay", "file": ")"
        << (gameplay / "6_gameplay.json").string() << R"("}]})";
    std::ofstream(content / "menu.json")
        << R"({"objects": [{"name": "a", "components": [{"type": "Button", "fields": {"x": 1}}]}]})";
    const std::string fault = "menu.json: object 'a': component 'Button': field 'x'";

    play::SessionOptions options;
    options.contentDir = content;
    options.dataDir = folder / "data";
    play::Session started(options, transcript);
    EXPECT_THAT([&] { started.loadScene(0); },
                ::testing::ThrowsMessage<engine::Error>(HasSubstr(fault)));
    EXPECT_THAT([&] { started.loadScene(0); },
                ::testing::ThrowsMessage<engine::Error>(HasSubstr(fault)));
    play::openLevel(started, play::RunOptions{});
    EXPECT_NE(started.app().scene().find("playerPos"), nullptr);
    // Met in play (a menu button, say), the broken scene is refused and the level plays on.
    started.loadScene(0);
    EXPECT_EQ(started.app().scene().buildIndex(), 6);
    EXPECT_NE(started.app().scene().find("playerPos"), nullptr);
    EXPECT_THAT(transcript.str(),
                HasSubstr("scene 0 (mainMenu) cannot be loaded, scene 6 stays: "));
    EXPECT_THAT(transcript.str(), HasSubstr(fault));

    play::RunOptions check;
    check.checkContent = true;
    std::ostringstream err;
    EXPECT_EQ(play::runPlay(check, transcript, err).exitCode, 0) << err.str();
    EXPECT_THAT(transcript.str(), HasSubstr("scene files checked"));
    check.contentDir = content;
    EXPECT_EQ(play::runPlay(check, transcript, err).exitCode, 1);
    EXPECT_THAT(err.str(), HasSubstr(fault));
}

// A build index that would wrap (4294967297 as 1) or is no whole number is refused naming it.
TEST_F(PlayTest, BuildListIndicesAreRangeChecked) {
    const std::filesystem::path content = folder / "content";
    std::filesystem::create_directories(content);
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"4294967297", "4294967297"}, {"1e10", "10000000000.0"}, {"-1", "-1"}, {"1.5", "1.5"},
        {"\"6\"", "\"6\""},           {"1000", "1000"}};
    for (const auto& [index, shown] : cases) {
        SCOPED_TRACE(index);
        std::ofstream(content / "build.json")
            << R"({"scenes": [{"index": )" << index << R"(, "name": "x", "file": "x.json"}]})";
        play::RunOptions options;
        options.contentDir = content;
        std::ostringstream err;
        EXPECT_EQ(play::runPlay(options, transcript, err).exitCode, 1);
        EXPECT_THAT(err.str(), HasSubstr("build.json: build index " + shown +
                                         " is not a whole number in 0..999"));
    }
}

}  // namespace
}  // namespace play_test
