#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <stdexcept>

#include "engine/core/temporary_folder.h"
#include "engine/sdk/simulated_games_services.h"

namespace engine::sdk {
namespace {

class SimulatedGamesServicesTest : public ::testing::Test {
protected:
    std::optional<bool> signIn(SimulatedGamesServices& client) {
        std::optional<bool> result;
        client.authenticate([&](bool ok) { result = ok; });
        EXPECT_FALSE(result.has_value()) << "completion waits for the main loop";
        queue.drain();
        return result;
    }

    std::optional<bool> report(SimulatedGamesServices& client, const std::string& id,
                               std::int64_t score) {
        std::optional<bool> result;
        client.reportScore(id, score, [&](bool ok) { result = ok; });
        queue.drain();
        return result;
    }

    const engine::TemporaryFolder folder{"games-services-test"};
    const std::string db = (folder.path() / "scores.db").string();
    MainQueue queue;
    net::Reachability reachability;
};

TEST_F(SimulatedGamesServicesTest, SignInFollowsSettingAndNetwork) {
    SimulatedGamesServices client(queue, db, &reachability);
    EXPECT_FALSE(client.isLocalUserAuthenticated());
    EXPECT_EQ(signIn(client), true);
    EXPECT_TRUE(client.isLocalUserAuthenticated());

    reachability.setInternetReachable(false);
    EXPECT_EQ(signIn(client), false);
    EXPECT_FALSE(client.isLocalUserAuthenticated()) << "a failed sign-in signs out";

    reachability.setInternetReachable(true);
    client.setSignInSucceeds(false);
    EXPECT_EQ(signIn(client), false);
    EXPECT_EQ(client.authenticateCount(), 3);
}

TEST_F(SimulatedGamesServicesTest, ScoresNeedSignInAndSurviveARestart) {
    {
        SimulatedGamesServices client(queue, db, &reachability);
        EXPECT_EQ(report(client, "board", 3), false);
        signIn(client);
        EXPECT_EQ(report(client, "board", 4), true);
        EXPECT_EQ(report(client, "board", 2), true);
    }
    SimulatedGamesServices restarted(queue, db, &reachability);
    EXPECT_EQ(restarted.reportedScores(), (std::vector<ScoreEntry>{{"board", 4}, {"board", 2}}));
}

TEST_F(SimulatedGamesServicesTest, LeaderboardIdIsStoredVerbatim) {
    SimulatedGamesServices client(queue, db, &reachability);
    signIn(client);
    const std::string hostile = "x'); DROP TABLE leaderboard_scores; --";
    report(client, hostile, 7);
    EXPECT_EQ(client.reportedScores(), (std::vector<ScoreEntry>{{hostile, 7}}));
}

TEST_F(SimulatedGamesServicesTest, DisplaysAndSetUpAreRecorded) {
    SimulatedGamesServices client(queue, db);
    client.configure({.debugLogging = true});
    client.activate();
    client.showLeaderboards();
    client.showLeaderboard("one");
    EXPECT_TRUE(client.configured());
    EXPECT_TRUE(client.active());
    EXPECT_TRUE(client.debugLogging());
    EXPECT_EQ(client.displays(), (std::vector<std::string>{"", "one"}));
}

TEST_F(SimulatedGamesServicesTest, UnopenableDatabaseFailsNamingTheFile) {
    const std::string bad = db + "/missing/dir.db";
    try {
        SimulatedGamesServices client(queue, bad);
        FAIL() << "expected an error";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(bad), std::string::npos) << error.what();
    }
}

// A run that reports no score writes no table, yet a file that is no database fails at start-up,
// not at the first score in the middle of play.
TEST_F(SimulatedGamesServicesTest,
       AFreshFileGetsItsTableWithTheFirstScoreAndABrokenOneFailsAtOnce) {
    SimulatedGamesServices reader(queue, db, &reachability);
    EXPECT_TRUE(reader.reportedScores().empty());
    SimulatedGamesServices writer(queue, db, &reachability);
    signIn(writer);
    EXPECT_EQ(report(writer, "board", 5), true);
    EXPECT_EQ(reader.reportedScores(), (std::vector<ScoreEntry>{{"board", 5}}));

    const std::string broken = (folder.path() / "broken.db").string();
    std::ofstream(broken) << "these bytes are not an SQLite database, whatever their length is";
    try {
        SimulatedGamesServices client(queue, broken);
        FAIL() << "expected an error";
    } catch (const std::runtime_error& error) {
        EXPECT_NE(std::string(error.what()).find(broken), std::string::npos) << error.what();
    }
}

}  // namespace
}  // namespace engine::sdk
