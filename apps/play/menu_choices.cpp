/*
 * Puts the settings store and the GameManager singleton into the state the menus leave behind, so
 * a level scene can be opened directly. The store gets its ownership marks first, then the car is
 * checked against those marks and the mode flags are set, and last the keys of the chosen mode are
 * written. A locked campaign level is either refused before anything is written or unlocked on the
 * way. The range check on level and difficulty is a separate call that this path does not make
 * itself.
 */
#include "apps/play/menu_choices.h"

#include <algorithm>

#include "engine/core/check.h"
#include "game/state/GameManager.h"
#include "game/state/gameConstants.h"

using namespace game;

namespace play {
namespace {

constexpr int owned = 2;
constexpr int locked = 1;

// A stored 0 counts as unset, so a 1 or 2 kept from an earlier run survives.
void storeIfUnset(engine::SettingsStore& store, std::string_view key, int value) {
    if (store.getInt(key) == 0) {
        store.setInt(key, value);
    }
}

// The shirt shop and the garage mark the first item owned and the rest locked.
void ownFirstItems(engine::SettingsStore& store) {
    for (std::string_view key : gameConstants::shirts) {
        storeIfUnset(store, key, locked);
    }
    // Written without a check, because the loop has just marked this item locked if the store was
    // empty.
    store.setInt(gameConstants::shirts[0], owned);
    for (std::string_view key : gameConstants::cars) {
        storeIfUnset(store, key, locked);
    }
    store.setInt(gameConstants::cars[0], owned);
}

void chooseCar(engine::SettingsStore& store, const LevelChoice& choice) {
    const auto& cars = gameConstants::cars;
    // The range is tested first, so the index is valid by the time the store is read.
    if (choice.car < 0 || choice.car >= static_cast<int>(cars.size()) ||
        store.getInt(cars[static_cast<size_t>(choice.car)]) != owned) {
        throw engine::Error("vehicle " + std::to_string(choice.car) +
                            " is not owned: the garage would not let it be chosen");
    }
    GameManager& state = GameManager::Instance();
    state.CarNumber = choice.car;
    state.carrierMode = choice.mode == PlayMode::Campaign;
    state.freeMode = choice.mode == PlayMode::Free;
    state.rocketLeagueMode = choice.mode == PlayMode::Football;
}

bool chooseLevel(engine::SettingsStore& store, const LevelChoice& choice) {
    bool unlocked = false;
    switch (choice.mode) {
        case PlayMode::Campaign:
            storeIfUnset(store, gameConstants::Level, 1);
            // Progress is raised here but not lowered: with 3 stored, level 7 stores 7 and reports
            // an unlock, while level 2 leaves the 3.
            if (store.getInt(gameConstants::Level) < choice.level) {
                store.setInt(gameConstants::Level, choice.level);
                unlocked = true;
            }
            store.setInt(gameConstants::levelPassed, 1);
            store.setInt(gameConstants::nextPressed, 1);
            store.setInt(gameConstants::currentLevel, choice.level);
            break;
        case PlayMode::Free:
            store.setInt(gameConstants::freeModeCurrentLevel, 1);
            store.setInt(gameConstants::freeModeLevel, 1);
            break;
        case PlayMode::Football:
            store.setInt(gameConstants::rocketModeCurrentLevel, choice.difficulty);
            store.setInt(gameConstants::rocketModeLevel, choice.difficulty);
            break;
    }
    return unlocked;
}

}  // namespace

void checkLevelChoice(const LevelChoice& choice) {
    if (choice.level < 1 || choice.level > campaignLevelCount) {
        throw engine::Error("--level must be 1.." + std::to_string(campaignLevelCount));
    }
    if (choice.difficulty < 1 || choice.difficulty > footballDifficultyCount) {
        throw engine::Error("--difficulty must be 1.." + std::to_string(footballDifficultyCount));
    }
}

namespace {

void refuseLockedLevel(engine::SettingsStore& store, const LevelChoice& choice) {
    // A stored 0 is read as level 1, so the first level is playable from an empty store.
    const int unlocked = std::max(store.getInt(gameConstants::Level), 1);
    if (choice.mode == PlayMode::Campaign && choice.level > unlocked) {
        throw engine::Error("level " + std::to_string(choice.level) +
                            " is locked in this data folder (levels up to " +
                            std::to_string(unlocked) +
                            " are unlocked): the level screen would not start it");
    }
}

}  // namespace

bool chooseLikeTheMenus(const LevelChoice& choice, LockedLevel locked) {
    engine::SettingsStore& store = gameConstants::store();
    // Refusing comes before the first write, so a refused choice leaves the store as it was.
    if (locked == LockedLevel::Refuse) {
        refuseLockedLevel(store, choice);
    }
    // Each screen's writes go in one commit, as a screen stores them together.
    store.transaction([&] { ownFirstItems(store); });
    // Relies on the marks committed above: without them car 0 would not read as owned in an empty
    // store.
    chooseCar(store, choice);
    bool unlocked = false;
    store.transaction([&] { unlocked = chooseLevel(store, choice); });
    return unlocked;
}

}  // namespace play
