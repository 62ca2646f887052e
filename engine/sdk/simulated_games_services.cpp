/*
 * Plays a games service locally: sign-in is decided from a switch and reachability, and scores go
 * into SQLite. The constructor opens the database and checks an existing scores table; the first
 * accepted score creates a missing one. reportScore relies on authenticated_, which changes only
 * when the queue runs the work posted by authenticate, so a report made before that is judged by
 * the previous sign-in state. Callbacks go through the queue, while the database write happens
 * inside reportScore itself.
 */
#include "engine/sdk/simulated_games_services.h"

#include <sqlite3.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace engine::sdk {

namespace {

constexpr const char* createTable =
    "CREATE TABLE IF NOT EXISTS leaderboard_scores ("
    "id INTEGER PRIMARY KEY AUTOINCREMENT, leaderboard_id TEXT NOT NULL, score INTEGER NOT NULL)";
constexpr const char* insertRow =
    "INSERT INTO leaderboard_scores (leaderboard_id, score) VALUES (?1, ?2)";
constexpr const char* findTable =
    "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'leaderboard_scores'";
constexpr const char* selectColumns =
    "SELECT name FROM pragma_table_info('leaderboard_scores') ORDER BY cid";
// AUTOINCREMENT ids only rise, so ordering by id gives the order of insertion.
constexpr const char* selectRows =
    "SELECT leaderboard_id, score FROM leaderboard_scores ORDER BY id";
// Another connection (the settings store) may hold the file briefly.
constexpr int busyTimeoutMs = 5000;

// Finalises a prepared statement on every path out of a query.
struct Statement {
    sqlite3_stmt* handle = nullptr;
    ~Statement() { sqlite3_finalize(handle); }
};

}  // namespace

SimulatedGamesServices::SimulatedGamesServices(MainQueue& queue, const std::string& databasePath,
                                               const net::Reachability* reachability)
    : queue_(queue), path_(databasePath), reachability_(reachability) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (sqlite3_open_v2(path_.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        // A failed open usually still yields a handle; its message is copied here because closing
        // the handle frees the text. A null handle means SQLite could not allocate one.
        const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw std::runtime_error("leaderboard database '" + path_ + "': cannot open: " + message);
    }
    // Set before the schema is read, since that read can already meet another connection's lock.
    sqlite3_busy_timeout(db_, busyTimeoutMs);
    try {
        // Reading the schema checks the file now; a fresh file gets its table with the first
        // score, so that a run reporting none writes nothing (creating it costs several syncs).
        tableReady_ = hasTable();
        if (tableReady_) {
            requireShape();
        }
    } catch (...) {
        // The destructor does not run when a constructor throws, so the connection is closed here.
        sqlite3_close(db_);
        throw;
    }
}

SimulatedGamesServices::~SimulatedGamesServices() {
    sqlite3_close(db_);
}

// sqlite3_errmsg describes the latest call on the connection, so call this straight after the
// failing one, before another SQLite call replaces the text.
void SimulatedGamesServices::fail(const std::string& what) const {
    throw std::runtime_error("leaderboard database '" + path_ + "': " + what + ": " +
                             sqlite3_errmsg(db_));
}

void SimulatedGamesServices::execute(const char* sql) const {
    if (sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) != SQLITE_OK) {
        fail("cannot prepare table leaderboard_scores");
    }
}

bool SimulatedGamesServices::hasTable() const {
    Statement statement;
    // A count query yields one row even when nothing matches, so no row means an error, not a
    // missing table.
    if (sqlite3_prepare_v2(db_, findTable, -1, &statement.handle, nullptr) != SQLITE_OK ||
        sqlite3_step(statement.handle) != SQLITE_ROW) {
        fail("cannot read the schema");
    }
    return sqlite3_column_int64(statement.handle, 0) > 0;
}

// Another program's table of that name would fail the first score in the middle of play.
void SimulatedGamesServices::requireShape() const {
    Statement statement;
    if (sqlite3_prepare_v2(db_, selectColumns, -1, &statement.handle, nullptr) != SQLITE_OK) {
        fail("cannot read the schema");
    }
    std::vector<std::string> columns;
    while (sqlite3_step(statement.handle) == SQLITE_ROW) {
        const auto* name = reinterpret_cast<const char*>(sqlite3_column_text(statement.handle, 0));
        columns.emplace_back(name != nullptr ? name : "");
    }
    // Names and their order must both match, and a table with an extra fourth column is rejected
    // too. Column types are not compared.
    if (columns != std::vector<std::string>{"id", "leaderboard_id", "score"}) {
        throw std::runtime_error("leaderboard database '" + path_ +
                                 "': its table leaderboard_scores is not a scores table of this "
                                 "build's shape");
    }
}

void SimulatedGamesServices::insertScore(const std::string& leaderboardId, std::int64_t score) {
    if (!tableReady_) {
        execute(createTable);
        // Set only once the table is made: a failed creation throws first, and the next score
        // tries again.
        tableReady_ = true;
    }
    Statement statement;
    if (sqlite3_prepare_v2(db_, insertRow, -1, &statement.handle, nullptr) != SQLITE_OK) {
        fail("cannot prepare score insert");
    }
    sqlite3_bind_text(statement.handle, 1, leaderboardId.c_str(),
                      static_cast<int>(leaderboardId.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(statement.handle, 2, score);
    if (sqlite3_step(statement.handle) != SQLITE_DONE) {
        fail("cannot store score for leaderboard '" + leaderboardId + "'");
    }
}

std::vector<ScoreEntry> SimulatedGamesServices::reportedScores() const {
    // Another connection to the file may have made the table meanwhile.
    if (!tableReady_ && !hasTable()) {
        return {};
    }
    Statement statement;
    if (sqlite3_prepare_v2(db_, selectRows, -1, &statement.handle, nullptr) != SQLITE_OK) {
        fail("cannot prepare score query");
    }
    std::vector<ScoreEntry> entries;
    int step = SQLITE_ROW;
    while ((step = sqlite3_step(statement.handle)) == SQLITE_ROW) {
        const auto* id = reinterpret_cast<const char*>(sqlite3_column_text(statement.handle, 0));
        entries.push_back({id ? id : "", sqlite3_column_int64(statement.handle, 1)});
    }
    // Leaving the loop with anything but SQLITE_DONE means an error cut the reading short, so a
    // partial list is not returned.
    if (step != SQLITE_DONE) {
        fail("cannot read scores");
    }
    return entries;
}

bool SimulatedGamesServices::online() const {
    // Without a reachability source the device counts as online.
    return reachability_ == nullptr || reachability_->isInternetReachable();
}

void SimulatedGamesServices::configure(const GamesServicesConfig& config) {
    config_ = config;
    configured_ = true;
}

void SimulatedGamesServices::activate() {
    active_ = true;
}

void SimulatedGamesServices::authenticate(std::function<void(bool success)> onDone) {
    ++authenticateCount_;
    // Switch and network are read at call time; going offline before the queue runs does not alter
    // the result. The posted work uses this, so the client must still exist then.
    const bool success = signInSucceeds_ && online();
    queue_.post([this, success, onDone = std::move(onDone)] {
        authenticated_ = success;
        if (onDone) {
            onDone(success);
        }
    });
}

void SimulatedGamesServices::reportScore(const std::string& leaderboardId, std::int64_t score,
                                         std::function<void(bool success)> onDone) {
    // Signed-out or offline reports are refused without touching the database, and do not count as
    // failed stores.
    bool accepted = authenticated_ && online();
    if (accepted) {
        try {
            insertScore(leaderboardId, score);
            // Reached only if insertScore did not throw, so the count and the last entry cover
            // stored scores alone.
            ++acceptedReports_;
            lastAccepted_ = {leaderboardId, score};
        } catch (const std::runtime_error& error) {
            accepted = false;
            ++failedStores_;
            lastStoreFailure_ = error.what();
        }
    }
    queue_.post([accepted, onDone = std::move(onDone)] {
        if (onDone) {
            onDone(accepted);
        }
    });
}

void SimulatedGamesServices::showLeaderboards() {
    displays_.emplace_back();
}

void SimulatedGamesServices::showLeaderboard(const std::string& leaderboardId) {
    displays_.push_back(leaderboardId);
}

}  // namespace engine::sdk
