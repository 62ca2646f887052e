/*
 * Takes the leaderboard component through simulated seconds and checks what it asked of the
 * simulated games service. The client starts about two seconds in and sign-in follows a second
 * later, so tests that need a user run 3.5 s first. A win puts its goals in GameManager and then
 * has the handler report them.
 */
#include <gtest/gtest.h>

#include "game/services/leaderBoardHandler.h"
#include "game/state/GameManager.h"
#include "services_fixture.h"

using namespace game;

namespace {

class LeaderBoardHandlerTest : public services_test::ServicesTest {
protected:
    leaderBoardHandler& makeHandler() {
        leaderBoardHandler& handler = make("LeaderBoard").addComponent<leaderBoardHandler>();
        handler.leaderBoardID = "goals";
        handler.singleLeaderBoardID = "single";
        return handler;
    }

    engine::sdk::SimulatedGamesServices& games() { return platform.simulatedGamesServices(); }

    void win(leaderBoardHandler& handler, int goals) {
        GameManager::Instance().playerGoals = goals;
        handler.AddScoreInLeaderBoard();
    }
};

TEST_F(LeaderBoardHandlerTest, StartsTheClientAndSignsInThreeSecondsAfterStart) {
    makeHandler();
    // A second handler on purpose: Instance() must name the later one.
    leaderBoardHandler& handler = makeHandler();
    frames(1);
    EXPECT_EQ(leaderBoardHandler::Instance(), &handler);

    // Brackets the two-second start: 1.9 s is just short of it, 2.1 s just past.
    seconds(1.9f);
    EXPECT_FALSE(games().configured());
    seconds(0.2f);
    EXPECT_TRUE(games().active());
    EXPECT_TRUE(games().debugLogging());
    EXPECT_EQ(games().authenticateCount(), 0);
    seconds(1.0f);
    EXPECT_TRUE(games().isLocalUserAuthenticated());
}

TEST_F(LeaderBoardHandlerTest, DisplayNeedsASignedInUser) {
    leaderBoardHandler& handler = makeHandler();
    frames(1);
    handler.ShowLeaderboards();
    EXPECT_TRUE(app.log().contains("Cannot show leaderboard: not authenticated"));
    EXPECT_EQ(games().authenticateCount(), 0) << "no sign-in attempt is made";

    seconds(3.5f);
    handler.ShowLeaderboards();
    handler.ShowLeaderboard1(false);
    handler.ShowLeaderboard1(true);
    // Three calls give two displays, one without a board id and one for the single board.
    EXPECT_EQ(games().displays(), (std::vector<std::string>{"", "single"}));
}

TEST_F(LeaderBoardHandlerTest, AWinWhileSignedOutReportsNothingLater) {
    leaderBoardHandler& handler = makeHandler();
    setOnline(false);
    seconds(3.5f);
    win(handler, 3);
    // These frames let the win's sign-in fail before the connection returns; the score must then
    // be dropped, not queued.
    frames(2);
    setOnline(true);
    frames(10);
    EXPECT_TRUE(games().reportedScores().empty());
}

TEST_F(LeaderBoardHandlerTest, EachWinSignsInAgainAndReportsItsOwnGoals) {
    leaderBoardHandler& handler = makeHandler();
    seconds(3.5f);
    win(handler, 2);
    // Overwrites playerGoals before any frame runs, so the goals must be taken at the call; read
    // later, both reports would say 5.
    win(handler, 5);
    frames(2);
    // One sign-in from start-up and one for each win.
    EXPECT_EQ(games().authenticateCount(), 3);
    EXPECT_EQ(games().reportedScores(),
              (std::vector<engine::sdk::ScoreEntry>{{"goals", 2}, {"goals", 5}}));
}

}  // namespace
