#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/sdk/simulated_games_services.h"

namespace desktop {

// What the games-services client shows of its own over the game, as a phone's does: the
// leaderboard display the game opened (the player's best score per leaderboard), until a tap or
// the back key closes it, and a short notice when the player is signed in or out. The simulated
// client only records that a display was asked for, so without this the Leaderboard button
// showed nothing.
class PlatformSheets {
public:
    static constexpr double noticeSeconds = 2.5;

    // Looks at the client once a frame, at `now` seconds of real time.
    void update(const engine::sdk::SimulatedGamesServices& games, double now);

    bool leaderboardOpen() const { return leaderboardOpen_; }
    // The open display's lines: a heading, then one line per leaderboard with the best score.
    const std::vector<std::string>& leaderboardLines() const { return lines_; }
    void closeLeaderboard() { leaderboardOpen_ = false; }
    // The sign-in notice shown at `now`, if any.
    std::optional<std::string> notice(double now) const;

private:
    void openLeaderboard(const engine::sdk::SimulatedGamesServices& games);
    void listScores(const engine::sdk::SimulatedGamesServices& games);

    size_t displaysSeen_ = 0;
    bool leaderboardOpen_ = false;
    std::string shown_;  // the leaderboard the open display shows; "" for all
    int reportsListed_ = 0;
    std::vector<std::string> lines_;
    bool signedIn_ = false;
    std::string notice_;
    double noticeUntil_ = -1.0;
};

}  // namespace desktop
