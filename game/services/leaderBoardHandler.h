#pragma once

#include <string>

#include "engine/core/engine.h"

namespace game {

// Connects the game to the games-services leaderboard: starts the client 2 s after its scene
// starts and signs in silently 1 s later, reports the goals of a won car-football match, and opens
// the leaderboard display. The most recently started handler is `Instance()`.
class leaderBoardHandler : public engine::Behaviour<leaderBoardHandler> {
public:
    static void describe(engine::TypeBuilder<leaderBoardHandler>& type);

    // The last handler that started in the current App, or null.
    static leaderBoardHandler* Instance();

    // Design-time configuration: the board that receives scores, and the one board that
    // `ShowLeaderboard1` opens.
    std::string leaderBoardID;
    std::string singleLeaderBoardID;

    void start() override;

    void StartService();
    void LoginNow1();
    void AddScoreInLeaderBoard();
    void ShowLeaderboards();
    void ShowLeaderboard1(bool obj);
};

}  // namespace game
