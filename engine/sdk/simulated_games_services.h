#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/main_queue.h"
#include "engine/net/reachability.h"
#include "engine/sdk/games_services.h"

struct sqlite3;

namespace engine::sdk {

struct ScoreEntry {
    std::string leaderboardId;
    std::int64_t score = 0;
    bool operator==(const ScoreEntry&) const = default;
};

// Games-services client without a server. Sign-in succeeds when set to and the device is online;
// a failed sign-in signs the user out. Scores reported while signed in are kept in the table
// "leaderboard_scores" of an SQLite database file (its own connection; the file may be shared with
// other stores), so they survive a restart. Used on the main thread only. Throws
// std::runtime_error naming the file when the database cannot be opened or its scores table is
// not of this shape, or when reportedScores() cannot read it. A score that cannot be written is
// a failed report, as a server's refusal would be (the game goes on), kept in lastStoreFailure().
class SimulatedGamesServices final : public GamesServices {
public:
    SimulatedGamesServices(MainQueue& queue, const std::string& databasePath,
                           const net::Reachability* reachability = nullptr);
    ~SimulatedGamesServices() override;
    SimulatedGamesServices(const SimulatedGamesServices&) = delete;
    SimulatedGamesServices& operator=(const SimulatedGamesServices&) = delete;

    void setSignInSucceeds(bool succeeds) { signInSucceeds_ = succeeds; }

    // Every report kept in the database, oldest first.
    std::vector<ScoreEntry> reportedScores() const;
    // Reports this client accepted since it was made, and the last of them.
    int acceptedReports() const { return acceptedReports_; }
    const ScoreEntry& lastAccepted() const { return lastAccepted_; }
    // Reports whose score could not be written, and why the last of them failed.
    int failedStores() const { return failedStores_; }
    const std::string& lastStoreFailure() const { return lastStoreFailure_; }
    // Leaderboard displays opened, in order: "" for all leaderboards, else the id.
    const std::vector<std::string>& displays() const { return displays_; }
    int authenticateCount() const { return authenticateCount_; }
    bool configured() const { return configured_; }
    bool active() const { return active_; }
    bool debugLogging() const { return config_.debugLogging; }

    void configure(const GamesServicesConfig& config) override;
    void activate() override;
    void authenticate(std::function<void(bool success)> onDone) override;
    bool isLocalUserAuthenticated() const override { return authenticated_; }
    void reportScore(const std::string& leaderboardId, std::int64_t score,
                     std::function<void(bool success)> onDone) override;
    void showLeaderboards() override;
    void showLeaderboard(const std::string& leaderboardId) override;

private:
    bool online() const;
    void execute(const char* sql) const;
    bool hasTable() const;
    void requireShape() const;
    void insertScore(const std::string& leaderboardId, std::int64_t score);
    [[noreturn]] void fail(const std::string& what) const;

    MainQueue& queue_;
    std::string path_;
    const net::Reachability* reachability_;
    sqlite3* db_ = nullptr;
    // The scores table exists (a fresh file gets it with the first score).
    bool tableReady_ = false;
    GamesServicesConfig config_;
    bool configured_ = false;
    bool active_ = false;
    bool signInSucceeds_ = true;
    bool authenticated_ = false;
    int authenticateCount_ = 0;
    int acceptedReports_ = 0;
    ScoreEntry lastAccepted_;
    int failedStores_ = 0;
    std::string lastStoreFailure_;
    std::vector<std::string> displays_;
};

}  // namespace engine::sdk
