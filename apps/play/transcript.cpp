#include "apps/play/transcript.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "engine/sdk/platform.h"
#include "engine/store/sqlite_settings_store.h"
#include "game/combat/carHealth.h"
#include "game/play/gameControler.h"
#include "game/state/GameManager.h"
#include "game/state/gameConstants.h"

using namespace game;

namespace play {
namespace {

std::string number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", static_cast<double>(value));
    // A small negative value rounds to "-0.0"; a reader expects "0.0".
    return std::string(text) == "-0.0" ? "0.0" : text;
}

std::string storedValue(const engine::StoredValue& value) {
    if (const int* integer = std::get_if<int>(&value)) {
        return std::to_string(*integer);
    }
    char text[32];
    std::snprintf(text, sizeof text, "%g", static_cast<double>(std::get<float>(value)));
    return text;
}

// The balance as the game reads it (a stored one below 0 reads as 0), so that a repaired
// balance does not read as a reward.
int storedCoins(engine::App& app) {
    auto* store = app.findService<engine::SettingsStore>();
    return store != nullptr ? std::max(0, store->getInt(gameConstants::coinsPreFix)) : 0;
}

std::string modeName() {
    const GameManager& state = GameManager::Instance();
    if (state.carrierMode) {
        return "campaign";
    }
    if (state.freeMode) {
        return "free mode";
    }
    return state.rocketLeagueMode ? "football" : "mission (no car mode)";
}

}  // namespace

Transcript::Transcript(engine::App& app, std::ostream& out) : app_(app), out_(out) {
    coinsAtStart_ = storedCoins(app);
    last_.coins = coinsAtStart_;
    app_.log().setSink([this](const engine::LogLine& logLine) {
        const char* level = logLine.level == engine::LogLevel::Debug     ? "log"
                            : logLine.level == engine::LogLevel::Warning ? "warning"
                                                                         : "error";
        line(std::string(level) + ": " + logLine.text);
    });
}

Transcript::~Transcript() {
    app_.log().setSink({});
}

void Transcript::line(const std::string& text) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "[%8.2f] ", app_.time().unscaledTime);
    out_ << stamp << text << '\n';
}

void Transcript::watch() {
    watchScene();
    gameControler* level = gameControler::Instance();
    if (level != nullptr && level->started()) {
        watchLevel(*level);
    }
    watchHealth();
    watchLeaderboard();
    watchCoins();
}

void Transcript::watchCoins() {
    const int coins = storedCoins(app_);
    if (coins != last_.coins) {
        // Stored coins may be any int (a tampered store): the sums are taken in 64 bits.
        const std::int64_t paid = std::int64_t{coins} - last_.coins;
        line("coins: " + std::string(paid > 0 ? "+" : "") + std::to_string(paid) + " (balance " +
             std::to_string(coins) + ")");
        coinsSpent_ += paid < 0 ? -paid : 0;
        last_.coins = coins;
    }
}

void Transcript::watchLeaderboard() {
    auto* platform = app_.findService<engine::sdk::Platform>();
    if (platform == nullptr) {
        return;
    }
    const engine::sdk::SimulatedGamesServices& games = platform->simulatedGamesServices();
    if (games.failedStores() != failedStoresSeen_) {
        failedStoresSeen_ = games.failedStores();
        line("leaderboard: the score could not be kept: " + games.lastStoreFailure());
    }
    if (games.acceptedReports() == reportsSeen_) {
        return;
    }
    reportsSeen_ = games.acceptedReports();
    line("leaderboard: " + std::to_string(games.lastAccepted().score) + " goals reported to " +
         games.lastAccepted().leaderboardId);
}

void Transcript::watchScene() {
    engine::Scene& scene = app_.scene();
    // Counted loads tell a reload from the scene before it (the objects kept across loads stay
    // first in the scene, so no object of it can).
    const int64_t load = app_.scenes().loadsDone();
    if (load == sceneLoad_) {
        return;
    }
    sceneIndex_ = scene.buildIndex();
    sceneLoad_ = load;
    line("scene " + std::to_string(sceneIndex_) + " (" + scene.name() + ") loaded, " +
         std::to_string(scene.objects().size()) + " objects");
    healths_.clear();
    scannedVersion_ = UINT64_MAX;
}

void Transcript::levelStarted(gameControler& level) {
    level_ = &level;
    const GameManager& state = GameManager::Instance();
    std::string text = "level start: " + modeName();
    if (state.rocketLeagueMode) {
        text +=
            " difficulty " +
            std::to_string(gameConstants::store().getInt(gameConstants::rocketModeCurrentLevel)) +
            ", match " + number(level.Timer) + " s";
    } else if (const LevelEnemies* set = level.currentEnemySet()) {
        if (state.carrierMode) {
            text += " level " +
                    std::to_string(gameConstants::store().getInt(gameConstants::currentLevel));
        }
        text += ", " + std::to_string(set->eachLevelEnemies.size()) + " enemies";
    }
    line(text);
    last_ = read(&level);
}

Transcript::Watched Transcript::read(const gameControler* level) const {
    const GameManager& state = GameManager::Instance();
    Watched now;
    now.enemyCounter = state.enemyCounter;
    now.power = state.power;
    now.gennextpower = state.gennextpower;
    now.playerGoals = state.playerGoals;
    now.enemyGoals = state.enemyGoals;
    now.checkPointCounter = state.checkPointCounter;
    now.gameChances = state.gameChances;
    if (level != nullptr) {
        now.warning = level->warningMsg && level->warningMsg->activeSelf();
        now.gameWin = level->gameWin;
        now.gameOver = level->gameOver;
        now.gamePause = level->gamePause;
        now.powerInUse = level->powerInUse;
    }
    now.coins = last_.coins;
    return now;
}

void Transcript::watchLevel(gameControler& level) {
    if (level_.get() != &level) {
        levelStarted(level);
        return;
    }
    const Watched now = read(&level);
    compare(now, level);
    last_ = now;
}

void Transcript::compare(const Watched& now, gameControler& level) {
    if (now.enemyCounter > last_.enemyCounter) {
        const LevelEnemies* set = level.currentEnemySet();
        // Wave cars still on the track when the level is decided are counted too, past the set's
        // size: the line says so rather than read as a miscount.
        const bool decided = last_.gameWin || last_.gameOver;
        line("enemy destroyed: " + std::to_string(now.enemyCounter) + "/" +
             std::to_string(set != nullptr ? set->eachLevelEnemies.size() : 0) +
             (decided ? " (after the result)" : ""));
    }
    if (now.gennextpower && !last_.gennextpower) {
        line("power-up: a pickup is out on the track");
    }
    if (now.power != last_.power && !now.power.empty()) {
        line("power-up: " + now.power + " taken");
    }
    if (last_.powerInUse && !now.powerInUse) {
        line("power-up: ran out");
    }
    if (now.playerGoals != last_.playerGoals || now.enemyGoals != last_.enemyGoals) {
        line("goal: player " + std::to_string(now.playerGoals) + " - " +
             std::to_string(now.enemyGoals) + " AI");
    }
    compareMission(now, level);
    if (now.gamePause != last_.gamePause) {
        line(now.gamePause ? "paused" : "resumed");
    }
    if (now.gameWin && !last_.gameWin) {
        line("result: win");
    }
    if (now.gameOver && !last_.gameOver) {
        line("result: loss");
    }
}

void Transcript::compareMission(const Watched& now, gameControler& level) {
    if (now.checkPointCounter > last_.checkPointCounter) {
        const std::string left = level.targetText ? level.targetText->text : "?";
        line("point collected: " + std::to_string(now.checkPointCounter) + ", " + left + " to go");
    }
    if (now.gameChances > last_.gameChances) {
        line("water: chance " + std::to_string(now.gameChances) + " of 3 used");
    }
    if (now.warning != last_.warning) {
        line(now.warning ? "red zone: warning on" : "red zone: warning off");
    }
}

void Transcript::watchHealth() {
    // Cars come and go (waves, wrecks) only as objects and components do.
    const std::uint64_t version = app_.scene().contentsVersion();
    if (version != scannedVersion_) {
        scannedVersion_ = version;
        std::vector<Health> fresh;
        for (carHealth* health : allHealths()) {
            auto known = std::find_if(healths_.begin(), healths_.end(), [&](const Health& entry) {
                return entry.health.get() == health;
            });
            fresh.push_back(
                {health, known != healths_.end() ? known->last : health->currentHealth});
        }
        healths_ = std::move(fresh);
    }
    for (Health& entry : healths_) {
        carHealth* health = entry.health.get();
        if (health == nullptr || !health->started() || health->currentHealth == entry.last) {
            continue;
        }
        if (entry.last != 0.0f || health->currentHealth < entry.last) {
            line(std::string(health->currentHealth < entry.last ? "damage: " : "health: ") +
                 health->gameObject().path() + " " + number(entry.last) + " -> " +
                 number(health->currentHealth));
        }
        entry.last = health->currentHealth;
    }
}

std::vector<carHealth*> Transcript::allHealths() {
    // Every one, on active objects or not, in the scene's order. Objects that have ended leave
    // the scene's list before a frame is over, so none is seen here.
    std::vector<carHealth*> found;
    for (const auto& object : app_.scene().objects()) {
        for (const auto& component : object->components()) {
            if (healthKind_.of(*component) != 0) {
                found.push_back(dynamic_cast<carHealth*>(component.get()));
            }
        }
    }
    return found;
}

void Transcript::summary(const std::string& result) {
    // A run may end on a step that ran no frame after its purchase or report: it still counts.
    watchLeaderboard();
    watchCoins();
    // The store's closing word on settings a refusing disk never took: said here, where it
    // shows, rather than when the store closes after the transcript has ended.
    if (auto* file =
            dynamic_cast<engine::SqliteSettingsStore*>(app_.findService<engine::SettingsStore>())) {
        file->keepUnsaved();
    }
    line("summary: " + result);
    const int coins = storedCoins(app_);
    // Purchases are counted apart, so the coins a run paid out read the same with or without one.
    const std::string spent =
        coinsSpent_ > 0 ? ", spent " + std::to_string(coinsSpent_) : std::string();
    line("summary: coins paid " +
         std::to_string(std::int64_t{coins} - coinsAtStart_ + coinsSpent_) + spent + " (balance " +
         std::to_string(coins) + ")");
    auto* store = app_.findService<engine::SettingsStore>();
    std::string keys;
    if (store != nullptr) {
        for (const auto& [key, value] : store->entries()) {
            keys += (keys.empty() ? "" : ", ") + key + "=" + storedValue(value);
        }
    }
    line("summary: keys stored: " + (keys.empty() ? std::string("none") : keys));
    summariseLeaderboard();
}

// What the board holds after the run, earlier runs' scores of the data folder included.
void Transcript::summariseLeaderboard() {
    auto* platform = app_.findService<engine::sdk::Platform>();
    if (platform == nullptr) {
        return;
    }
    std::vector<engine::sdk::ScoreEntry> scores;
    try {
        scores = platform->simulatedGamesServices().reportedScores();
    } catch (const std::runtime_error& error) {
        line(std::string("summary: leaderboard: cannot be read: ") + error.what());
        return;
    }
    if (scores.empty()) {
        return;
    }
    std::int64_t best = scores.front().score;
    for (const engine::sdk::ScoreEntry& entry : scores) {
        best = std::max(best, entry.score);
    }
    line("summary: leaderboard: " + std::to_string(scores.size()) +
         (scores.size() == 1 ? " score" : " scores") + " kept, best " + std::to_string(best));
}

}  // namespace play
