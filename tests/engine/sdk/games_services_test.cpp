/*
 * Tests the simulated games services against a real SQLite file in a temporary folder. Results of
 * sign-in and score reports arrive through callbacks on the main queue, so the fixture helpers
 * start a call, drain the queue and return what the callback stored. Some tests open a second
 * client on the same file, or change the file with plain SQL, to check what is stored and how a
 * bad table or file is reported.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fstream>
#include <optional>
#include <stdexcept>

#include "engine/core/temporary_folder.h"
#include "engine/sdk/simulated_games_services.h"

namespace engine::sdk {
namespace {

// Runs SQL on a connection of its own, so a test can change the file behind an open client. A
// failed ASSERT leaves only this function; the calling test goes on.
void execute(const std::string& path, const char* sql) {
    sqlite3* handle = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &handle), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(handle, sql, nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(handle);
    sqlite3_close(handle);
}

class SimulatedGamesServicesTest : public ::testing::Test {
protected:
    // The callback writes to a local by reference, so the queue must be drained before this
    // returns. An empty result means the callback did not run, and it equals neither true nor
    // false, so the caller's check fails in that case too.
    std::optional<bool> signIn(SimulatedGamesServices& client) {
        std::optional<bool> result;
        client.authenticate([&](bool ok) { result = ok; });
        EXPECT_FALSE(result.has_value()) << "completion waits for the main loop";
        queue.drain();
        return result;
    }

    // Same pattern as signIn, without the check that the answer waits for the queue. True means
    // the score was stored, false that it was refused or could not be written.
    std::optional<bool> report(SimulatedGamesServices& client, const std::string& id,
                               std::int64_t score) {
        std::optional<bool> result;
        client.reportScore(id, score, [&](bool ok) { result = ok; });
        queue.drain();
        return result;
    }

    const engine::TemporaryFolder folder{"games-services-test"};
    // Built from folder, so it must stay declared after it: members are initialized in the order
    // of declaration.
    const std::string db = (folder.path() / "scores.db").string();
    // Clients are locals of the test bodies, so they are gone before the queue and the
    // reachability they were given.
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
    // Counts attempts, not successes: one sign-in worked, one failed for the network and one for
    // the setting.
    EXPECT_EQ(client.authenticateCount(), 3);
}

TEST_F(SimulatedGamesServicesTest, ScoresNeedSignInAndSurviveARestart) {
    {
        SimulatedGamesServices client(queue, db, &reachability);
        // Refused for want of a sign-in, and not stored for later either: the 3 is missing from
        // the list read after the restart.
        EXPECT_EQ(report(client, "board", 3), false);
        signIn(client);
        EXPECT_EQ(report(client, "board", 4), true);
        EXPECT_EQ(report(client, "board", 2), true);
    }
    SimulatedGamesServices restarted(queue, db, &reachability);
    // The store is a list of reports in order, not a best score per board: the 2 stays although 4
    // came before it.
    EXPECT_EQ(restarted.reportedScores(), (std::vector<ScoreEntry>{{"board", 4}, {"board", 2}}));
}

TEST_F(SimulatedGamesServicesTest, LeaderboardIdIsStoredVerbatim) {
    SimulatedGamesServices client(queue, db, &reachability);
    signIn(client);
    // Pasted into the SQL text, this id would close the string literal and drop the table; it has
    // to come back unchanged as data.
    const std::string hostile = "x'); DROP TABLE leaderboard_scores; --";
    report(client, hostile, 7);
    EXPECT_EQ(client.reportedScores(), (std::vector<ScoreEntry>{{hostile, 7}}));
}

TEST_F(SimulatedGamesServicesTest, DisplaysAndSetUpAreRecorded) {
    // Built without a reachability, which the constructor allows; no sign-in is needed for the
    // calls below.
    SimulatedGamesServices client(queue, db);
    client.configure({.debugLogging = true});
    client.activate();
    client.showLeaderboards();
    client.showLeaderboard("one");
    EXPECT_TRUE(client.configured());
    EXPECT_TRUE(client.active());
    EXPECT_TRUE(client.debugLogging());
    // Both show calls add to one list, in call order.
    EXPECT_EQ(client.displays(), (std::vector<std::string>{"", "one"}));
}

TEST_F(SimulatedGamesServicesTest, UnopenableDatabaseFailsNamingTheFile) {
    // Puts a folder below the path of the database file, where none exists, so SQLite cannot
    // create the file.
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
    // Opened before the table exists. It must read an empty list now and still see the table that
    // another client makes later.
    SimulatedGamesServices reader(queue, db, &reachability);
    EXPECT_TRUE(reader.reportedScores().empty());
    SimulatedGamesServices writer(queue, db, &reachability);
    signIn(writer);
    EXPECT_EQ(report(writer, "board", 5), true);
    EXPECT_EQ(reader.reportedScores(), (std::vector<ScoreEntry>{{"board", 5}}));

    const std::string broken = (folder.path() / "broken.db").string();
    // The unnamed stream closes at the end of this statement, so the bytes are in the file before
    // a client opens it.
    std::ofstream(broken) << "these bytes are not an SQLite database, whatever their length is";
    // Another program's table of the same name would fail the first score in play.
    const std::string foreign = (folder.path() / "foreign.db").string();
    // The right name with the wrong columns: looking for the table by name alone would let this
    // file pass.
    execute(foreign, "CREATE TABLE leaderboard_scores(name TEXT, points INTEGER)");
    for (const std::string& path : {broken, foreign}) {
        try {
            SimulatedGamesServices client(queue, path);
            FAIL() << "expected an error for " << path;
        } catch (const std::runtime_error& error) {
            EXPECT_NE(std::string(error.what()).find(path), std::string::npos) << error.what();
        }
    }
}

// A score that cannot be written in the middle of play (here the table was replaced behind the
// client's back; a full disk goes the same way) is a failed report, as a server's refusal would
// be: the caller hears false and play goes on. Before, the error ended the run at the win.
TEST_F(SimulatedGamesServicesTest, AScoreThatCannotBeWrittenIsAFailedReport) {
    SimulatedGamesServices client(queue, db, &reachability);
    signIn(client);
    EXPECT_EQ(report(client, "board", 5), true);
    // The client stays open across this change. The new table has the single column x, so the next
    // insert cannot fit it.
    execute(db, "DROP TABLE leaderboard_scores; CREATE TABLE leaderboard_scores(x)");
    EXPECT_EQ(report(client, "board", 6), false);
    EXPECT_EQ(report(client, "board", 7), false);
    // Only the 5 counts as accepted, and it still counts although its row went with the dropped
    // table; the 6 and the 7 are the two failed stores.
    EXPECT_EQ(client.acceptedReports(), 1);
    EXPECT_EQ(client.failedStores(), 2);
    EXPECT_NE(client.lastStoreFailure().find(db), std::string::npos) << client.lastStoreFailure();
}

}  // namespace
}  // namespace engine::sdk
