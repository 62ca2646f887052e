/*
 * Runs the power-up cycle and, every frame, the win and loss rules of the current mode.
 * ActivePower places a pickup after a wait, ChangeBehaviour starts its effect, applyPowerTimer
 * counts it down, and endTimedPower undoes it and starts the next wait. Campaign and free mode are
 * won by destroyed enemies, football by goals when the clock runs out. Both set the result flag at
 * once and leave the popup to a delayed gameWinFunc or gameOverFunc. The counters, goals and
 * pending-pickup mark live in the shared GameManager.
 */
#include "game/play/gameControler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/level/level_slots.h"
#include "game/level/level_tables.h"
#include "game/play/controller_detail.h"
#include "game/presentation/handleHighlighter.h"
#include "game/state/GameManager.h"

// The level controller's power-ups and the rules it applies every frame.

namespace game {

using namespace controller_detail;

engine::Task gameControler::ActivePower() {
    co_await engine::wait(30.0f);
    GameManager& state = GameManager::Instance();
    // The mark is tested after the wait, not before it, so when two waits overlap the later one
    // finds the first one's pickup pending and adds none.
    if (Powers.empty() || state.gennextpower) {
        co_return;
    }
    // Free mode can run before any campaign level was ever stored: then there is no table of
    // spawn points to use. A stored level without spawn points is a broken level build.
    const int level = storedIndex(gameConstants::currentLevel);
    if (level < 0 || level >= campaignLevelCount) {
        co_return;
    }
    engine::GameObject& spawns =
        required(tableEntry(powerPoses, level, "powerPoses"), "a powerPoses entry");
    if (spawns.childCount() == 0) {
        throw engine::Error("level build: powerPoses entry " + std::to_string(level) + " (\"" +
                            spawns.name() + "\") has no spawn point");
    }
    // Set only once a spawn is certain; the early returns above leave the mark clear. It stays set
    // until nextPowerCycle clears it.
    state.gennextpower = true;
    const auto& spots = spawns.children();
    engine::GameObject* spot =
        spots[static_cast<size_t>(random().range(0, static_cast<int>(spots.size())))];
    const auto& recipe =
        Powers[static_cast<size_t>(random().range(0, static_cast<int>(Powers.size())))];
    scene().instantiate(*recipe, spot->transform().position(), glm::quat(1, 0, 0, 0));
}

// Starts the effect named in GameManager's power. Slip changes the driving preset, slowdown the
// top speed of the current enemy set; another name changes nothing here and starts no timer.
void gameControler::ChangeBehaviour() {
    log().debug("ChangeBehaviourFunction");
    const std::string& power = GameManager::Instance().power;
    if (power == "slip") {
        setBehaviourPreset(slipperyPreset);
        showBar(slipImage, true);
        powerInUse = true;
    } else if (power == "slowdown") {
        LevelEnemies* set = currentEnemySet();
        if (set == nullptr) {
            return;
        }
        setMaxSpeed(*set, set->slowSpeed);
        // An empty set has no car to slow, so neither the bar nor the timer starts.
        if (!set->eachLevelEnemies.empty()) {
            showBar(slowImage, true);
            powerInUse = true;
        }
    }
}

void gameControler::update() {
    // The timer runs before the mode's rule, and campaign is tested before free mode; with neither
    // flag set the football rules apply.
    if (powerInUse) {
        applyPowerTimer();
    }
    const GameManager& state = GameManager::Instance();
    if (state.carrierMode) {
        applyEnemyCounterRule(
            tableEntry(levelEnemies, storedIndex(gameConstants::currentLevel), "levelEnemies"));
    } else if (state.freeMode) {
        applyEnemyCounterRule(tableEntry(levelEnemies, freeModeSet, "levelEnemies"));
    } else {
        applyFootballRules();
    }
}

// Slip and slowdown share this one clock, so both bars get the same fill: 2.5 s left of 10 gives
// 0.25.
void gameControler::applyPowerTimer() {
    CurrentPowerTime -= time().deltaTime;
    fillBar(slipImage, CurrentPowerTime / totalPowerTime);
    fillBar(slowImage, CurrentPowerTime / totalPowerTime);
    if (CurrentPowerTime <= 0.0f) {
        endTimedPower();
    }
}

void gameControler::nextPowerCycle() {
    GameManager::Instance().gennextpower = false;
    startCoroutine(ActivePower());
}

void gameControler::endTimedPower() {
    GameManager& state = GameManager::Instance();
    powerInUse = false;
    nextPowerCycle();
    // Refilled here for the next timed power, because ChangeBehaviour does not set the time
    // itself.
    CurrentPowerTime = totalPowerTime;
    showBar(slipImage, false);
    showBar(slowImage, false);
    fillBar(slipImage, 1.0f);
    fillBar(slowImage, 1.0f);
    if (!state.carrierMode && !state.freeMode) {
        return;
    }
    const LevelEnemies* set = currentEnemySet();
    if (set != nullptr) {
        // Takes back the slowSpeed set by ChangeBehaviour. It also runs after a slip, where it
        // sets the level's normal speed again.
        setMaxSpeed(*set, set->levelSpeed);
    }
    state.power.clear();
    // The grip the level started with: selecting the ice preset again left the cars sliding for
    // the rest of the level on ground that looked normal.
    setBehaviourPreset(normalPreset);
    if (engine::GameObject* car = playerCar()) {
        if (auto* highlighter = car->getComponentInChildren<handleHighlighter>()) {
            highlighter->removeHighlighter();
        }
    }
    restoreGround();
}

// Gives the ground its normal material back. A campaign level has its own groundMeshes entry,
// while free mode uses entry 15, so that table needs at least 16 entries there.
void gameControler::restoreGround() {
    const bool campaign = GameManager::Instance().carrierMode;
    const int level = stored(gameConstants::currentLevel);
    const int meshIndex = campaign ? storedIndex(gameConstants::currentLevel) : freeModeSet;
    const int materialIndex = campaign ? normalGroundMaterial(level) : groundMat::ground4;
    required(tableEntry(groundMeshes, meshIndex, "groundMeshes"), "a groundMeshes entry")
        .setMaterial(tableEntry(groundMats, materialIndex, "groundMats"));
}

void gameControler::applyEnemyCounterRule(const LevelEnemies& set) {
    const int enemies = static_cast<int>(set.eachLevelEnemies.size());
    const int destroyed = GameManager::Instance().enemyCounter;
    // Wave cars come on top of the set: one destroyed after the win must not show "8/7".
    setText(targetText,
            std::to_string(std::min(destroyed, enemies)) + "/" + std::to_string(enemies));
    // Reaching the set size wins, also when two cars are counted in one frame and step past it.
    if (destroyed >= enemies && !once && !gameOver && !gameWin) {
        once = true;
        // Set now rather than in three seconds: pauseGame1 refuses to pause after a win, and a
        // pause would make gameWinFunc give up.
        gameWin = true;
        hideControls();
        invoke("gameWinFunc", 3.0f);
    }
}

void gameControler::applyFootballRules() {
    const GameManager& state = GameManager::Instance();
    setText(AIGoalsText, std::to_string(state.enemyGoals));
    setText(playerGoalsText, std::to_string(state.playerGoals));
    // The match ends below one second, not at zero, which is when the clock already reads 00:00.
    if (Timer < 1.0f) {
        // A low Timer counts as the end only while the clock runs. Before kick-off, and after the
        // result is decided, this returns and no result is set.
        if (!starttime) {
            return;
        }
        starttime = false;
        stopAICarAtEnd();
        if (state.playerGoals > state.enemyGoals && !gameWin && !gameOver) {
            gameWin = true;
            invoke("gameWinFunc", 3.0f);
        }
        // A draw counts as a loss: 2 to 2 ends in gameOver.
        if (state.playerGoals <= state.enemyGoals && !gameWin && !gameOver) {
            gameOver = true;
            invoke("gameOverFunc", 3.0f);
        }
    }
    // Pausing clears starttime, which holds the clock here as well.
    if (starttime) {
        Timer -= time().deltaTime;
        showClock();
    }
}

// Both parts are rounded down, so 125.7 s shows as 02:05.
void gameControler::showClock() {
    const int minutes = static_cast<int>(std::floor(Timer / 60.0f));
    const int seconds = static_cast<int>(std::floor(std::fmod(Timer, 60.0f)));
    char label[32];
    std::snprintf(label, sizeof label, "%02d:%02d", minutes, seconds);
    setText(timetxt, label);
}

}  // namespace game
