/*
 * Drives the platform's games services for sign-in, score reports and leaderboard display. `start`
 * registers the handler and sets off a timed chain in which `StartService` configures and
 * activates the client, then schedules `LoginNow1`. Score reports do not rely on that chain having
 * signed in: they authenticate again and send only on success. The handler keeps no sign-in state
 * and asks the client when it needs to know.
 */
#include "game/services/leaderBoardHandler.h"

#include <cstdint>

#include "engine/sdk/platform.h"
#include "game/state/GameManager.h"
#include "game/state/gameConstants.h"

namespace game {

namespace {

// `start` overwrites this reference each time, so a handler from a newer scene replaces the
// earlier one.
struct LeaderBoardInstance {
    engine::Ref<leaderBoardHandler> handler;
};

engine::sdk::GamesServices& client(engine::App& app) {
    return app.require<engine::sdk::Platform>().gamesServices();
}

}  // namespace

void leaderBoardHandler::describe(engine::TypeBuilder<leaderBoardHandler>& type) {
    type.name("leaderBoardHandler")
        .field("leaderBoardID", &leaderBoardHandler::leaderBoardID)
        .field("singleLeaderBoardID", &leaderBoardHandler::singleLeaderBoardID)
        .method("StartService", &leaderBoardHandler::StartService)
        .method("LoginNow1", &leaderBoardHandler::LoginNow1)
        .method("AddScoreInLeaderBoard", &leaderBoardHandler::AddScoreInLeaderBoard)
        .method("ShowLeaderboards", &leaderBoardHandler::ShowLeaderboards)
        .method("ShowLeaderboard1", &leaderBoardHandler::ShowLeaderboard1);
}

leaderBoardHandler* leaderBoardHandler::Instance() {
    if (!engine::App::hasCurrent()) {
        return nullptr;
    }
    auto* slot = engine::App::current().findService<LeaderBoardInstance>();
    return slot != nullptr ? slot->handler.get() : nullptr;
}

void leaderBoardHandler::start() {
    app().service<LeaderBoardInstance>().handler = engine::Ref<leaderBoardHandler>(this);
    invoke(&leaderBoardHandler::StartService, 2.0f);
}

void leaderBoardHandler::StartService() {
    engine::sdk::GamesServices& games = client(app());
    // Configuration comes before activation, and sign-in is scheduled only after both.
    games.configure({.debugLogging = true});
    games.activate();
    invoke(&leaderBoardHandler::LoginNow1, 1.0f);
}

void leaderBoardHandler::LoginNow1() {
    // The result is ignored here; `ShowLeaderboards` queries the client and
    // `AddScoreInLeaderBoard` signs in for itself.
    client(app()).authenticate([](bool) {});
}

// The board and the goals are taken now, so the report carries this match's count even if the
// next match has begun when the sign-in answers; the answer needs nothing of this component.
void leaderBoardHandler::AddScoreInLeaderBoard() {
    engine::sdk::GamesServices& games = client(app());
    const std::string board = leaderBoardID;
    const auto goals = static_cast<std::int64_t>(GameManager::Instance().playerGoals);
    games.authenticate([&games, board, goals](bool success) {
        // After a failed sign-in the score is dropped, with no retry and no stored copy.
        if (success) {
            games.reportScore(board, goals, [](bool) {});
        }
    });
}

void leaderBoardHandler::ShowLeaderboards() {
    gameConstants::playBtnSound();
    engine::sdk::GamesServices& games = client(app());
    if (games.isLocalUserAuthenticated()) {
        games.showLeaderboards();
    } else {
        log().debug("Cannot show leaderboard: not authenticated");
    }
}

// The button sound plays whatever `obj` is; false opens nothing.
void leaderBoardHandler::ShowLeaderboard1(bool obj) {
    gameConstants::playBtnSound();
    if (obj) {
        client(app()).showLeaderboard(singleLeaderBoardID);
    }
}

}  // namespace game
