#include <gmock/gmock.h>

#include "apps/desktop/platform_sheets.h"
#include "engine/core/main_queue.h"

namespace desktop_test {
namespace {

using ::testing::ElementsAre;

class PlatformSheetsTest : public ::testing::Test {
protected:
    void signIn(bool succeeds) {
        games.setSignInSucceeds(succeeds);
        games.authenticate(nullptr);
        queue.drain();
    }

    engine::MainQueue queue;
    engine::sdk::SimulatedGamesServices games{queue, ":memory:"};
    desktop::PlatformSheets sheets;
};

// A display the game asks for shows the player's best score per leaderboard until it is closed;
// one asked for a single leaderboard shows that one only.
TEST_F(PlatformSheetsTest, ADisplayAskedForShowsTheBestScoresUntilClosed) {
    sheets.update(games, 0.0);
    EXPECT_FALSE(sheets.leaderboardOpen());
    signIn(true);
    for (const auto& [id, score] : {std::pair{"football_goals", 7}, std::pair{"football_goals", 13},
                                    std::pair{"football_goals", 9}, std::pair{"laps", 2}}) {
        games.reportScore(id, score, nullptr);
    }
    queue.drain();
    games.showLeaderboards();
    sheets.update(games, 1.0);
    ASSERT_TRUE(sheets.leaderboardOpen());
    EXPECT_THAT(sheets.leaderboardLines(),
                ElementsAre("Leaderboard", "Football goals: your best 13", "Laps: your best 2",
                            "Tap to close"));

    sheets.closeLeaderboard();
    sheets.update(games, 2.0);
    EXPECT_FALSE(sheets.leaderboardOpen()) << "closed until the game asks again";
    games.showLeaderboard("laps");
    sheets.update(games, 3.0);
    ASSERT_TRUE(sheets.leaderboardOpen());
    EXPECT_THAT(sheets.leaderboardLines(),
                ElementsAre("Leaderboard", "Laps: your best 2", "Tap to close"));
    games.showLeaderboard("stunts");
    sheets.update(games, 4.0);
    EXPECT_THAT(sheets.leaderboardLines(),
                ElementsAre("Leaderboard", "Stunts: no score yet", "Tap to close"));
}

// A won match opens the display while its score is still on the way (the report signs in
// first): the open display shows the score once it is in, as a phone's live board does. It kept
// "No scores yet" over the goals just reported.
TEST_F(PlatformSheetsTest, AnOpenDisplayShowsAScoreReportedWhileItIsOpen) {
    signIn(true);
    games.showLeaderboards();
    sheets.update(games, 1.0);
    ASSERT_THAT(sheets.leaderboardLines(),
                ElementsAre("Leaderboard", "No scores yet", "Tap to close"));
    games.reportScore("football_goals", 12, nullptr);
    queue.drain();
    sheets.update(games, 1.1);
    EXPECT_THAT(sheets.leaderboardLines(),
                ElementsAre("Leaderboard", "Football goals: your best 12", "Tap to close"));
    sheets.closeLeaderboard();
    games.reportScore("football_goals", 20, nullptr);
    sheets.update(games, 1.2);
    EXPECT_FALSE(sheets.leaderboardOpen()) << "a report opens nothing by itself";
}

TEST_F(PlatformSheetsTest, SigningInOrOutShowsANoticeForAWhileAndARepeatShowsNone) {
    sheets.update(games, 0.0);
    EXPECT_EQ(sheets.notice(0.0), std::nullopt);
    signIn(true);
    sheets.update(games, 10.0);
    EXPECT_EQ(sheets.notice(10.0), "Signed in to games services");
    EXPECT_EQ(sheets.notice(10.0 + desktop::PlatformSheets::noticeSeconds - 0.1),
              "Signed in to games services");
    EXPECT_EQ(sheets.notice(10.0 + desktop::PlatformSheets::noticeSeconds), std::nullopt);
    signIn(true);
    sheets.update(games, 20.0);
    EXPECT_EQ(sheets.notice(20.0), std::nullopt) << "still signed in";
    signIn(false);
    sheets.update(games, 30.0);
    EXPECT_EQ(sheets.notice(30.0), "Signed out of games services");
}

}  // namespace
}  // namespace desktop_test
