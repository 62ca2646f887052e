#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "apps/play/component_kinds.h"
#include "engine/core/app.h"

namespace game {
class carHealth;
class gameControler;
}  // namespace game

namespace play {

// The readable account of a run: every log line of the game, and what changed in the game
// state each frame (scene loads, level start, enemies destroyed with the counter, power-ups,
// damage, goals, pause, mission points, water falls and warnings, the result, coins paid). Each
// line starts with the device time.
class Transcript {
public:
    Transcript(engine::App& app, std::ostream& out);
    ~Transcript();
    Transcript(const Transcript&) = delete;
    Transcript& operator=(const Transcript&) = delete;

    void line(const std::string& text);
    // Compares the game state with the last frame's and writes what changed.
    void watch();
    // Result, coins paid and spent since the run began, and every stored key.
    void summary(const std::string& result);

    int coinsAtStart() const { return coinsAtStart_; }

private:
    struct Health {
        engine::Ref<game::carHealth> health;
        float last = 0.0f;
    };
    struct Watched {
        int enemyCounter = 0;
        std::string power;
        bool gennextpower = false;
        int playerGoals = 0;
        int enemyGoals = 0;
        bool gameWin = false;
        bool gameOver = false;
        bool gamePause = false;
        bool powerInUse = false;
        int coins = 0;
        int checkPointCounter = 0;
        int gameChances = 0;
        bool warning = false;
    };

    void watchScene();
    void watchLevel(game::gameControler& level);
    void watchHealth();
    std::vector<game::carHealth*> allHealths();
    void watchCoins();
    // A score the games-services client accepted.
    void watchLeaderboard();
    void summariseLeaderboard();
    void levelStarted(game::gameControler& level);
    Watched read(const game::gameControler* level) const;
    void compare(const Watched& now, game::gameControler& level);
    // Collected points, chances used in water, the red-zone warning.
    void compareMission(const Watched& now, game::gameControler& level);

    engine::App& app_;
    std::ostream& out_;
    int sceneIndex_ = -1;
    int64_t sceneLoad_ = -1;  // the scene manager's count of loads at the last one seen
    engine::Ref<game::gameControler> level_;
    Watched last_;
    std::vector<Health> healths_;
    // The scene's contents version the health list was made at (none yet: the largest value).
    std::uint64_t scannedVersion_ = UINT64_MAX;
    ComponentKinds<game::carHealth> healthKind_;
    int coinsAtStart_ = 0;
    std::int64_t coinsSpent_ = 0;
    int reportsSeen_ = 0;
    int failedStoresSeen_ = 0;
};

}  // namespace play
