/*
 * Puts the stored settings and the GameManager into the state from which the game starts in the
 * chosen mode, level and car. chooseLikeTheMenus fills in the ownership entries, refuses a car
 * that is not owned, sets the mode flags and stores the level choice. It does not range-check the
 * level or difficulty, so checkOptions has to run first. TemporaryFolder ties a directory's
 * lifetime to an object.
 */
#include "apps/desktop/game_start.h"

#include <stdlib.h>

#include "game/state/GameManager.h"
#include "game/state/gameConstants.h"

namespace desktop {
namespace {

constexpr int campaignLevels = 15;
constexpr int footballDifficulties = 3;
// Both states are nonzero because storeIfUnset reads 0 as nothing stored yet.
constexpr int owned = 2;
constexpr int locked = 1;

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
    // Overwrites the locked value the loop may just have stored; later items already at 2 stay
    // owned.
    store.setInt(gameConstants::shirts[0], owned);
    for (std::string_view key : gameConstants::cars) {
        storeIfUnset(store, key, locked);
    }
    store.setInt(gameConstants::cars[0], owned);
}

void chooseLevel(engine::SettingsStore& store, const DesktopOptions& options) {
    switch (options.mode) {
        case play::PlayMode::Campaign:
            storeIfUnset(store, gameConstants::Level, 1);
            // Progress is only ever raised: with 9 stored, choosing level 7 keeps 9 and sets just
            // currentLevel to 7; with nothing stored it goes to 1, then 7.
            if (store.getInt(gameConstants::Level) < options.level) {
                store.setInt(gameConstants::Level, options.level);
            }
            store.setInt(gameConstants::levelPassed, 1);
            store.setInt(gameConstants::nextPressed, 1);
            store.setInt(gameConstants::currentLevel, options.level);
            break;
        case play::PlayMode::Free:
            // Free mode starts at 1 whatever level or difficulty the options give.
            store.setInt(gameConstants::freeModeCurrentLevel, 1);
            store.setInt(gameConstants::freeModeLevel, 1);
            break;
        case play::PlayMode::Football:
            store.setInt(gameConstants::rocketModeCurrentLevel, options.difficulty);
            store.setInt(gameConstants::rocketModeLevel, options.difficulty);
            break;
    }
}

}  // namespace

void checkOptions(const DesktopOptions& options) {
    if (options.level < 1 || options.level > campaignLevels) {
        throw engine::Error("--level must be 1.." + std::to_string(campaignLevels));
    }
    if (options.difficulty < 1 || options.difficulty > footballDifficulties) {
        throw engine::Error("--difficulty must be 1.." + std::to_string(footballDifficulties));
    }
    if (options.frames < 0) {
        throw engine::Error("--frames must not be negative");
    }
    if (options.frameStep && (!(*options.frameStep > 0.0f) || *options.frameStep > 1.0f)) {
        throw engine::Error("--frame-step must be above 0 and at most 1 second");
    }
    if (options.width < 64 || options.height < 64 || options.width > 8192 ||
        options.height > 8192) {
        throw engine::Error("--width and --height must be 64..8192");
    }
}

void chooseLikeTheMenus(const DesktopOptions& options) {
    engine::SettingsStore& store = gameConstants::store();
    ownFirstItems(store);
    const auto& cars = gameConstants::cars;
    // The range tests come first so that a bad number never indexes the array. Ownership is read
    // after ownFirstItems, so car 0 passes even on an empty store.
    if (options.car < 0 || options.car >= static_cast<int>(cars.size()) ||
        store.getInt(cars[static_cast<size_t>(options.car)]) != owned) {
        throw engine::Error("vehicle " + std::to_string(options.car) +
                            " is not owned: the garage would not let it be chosen");
    }
    GameManager& state = GameManager::Instance();
    state.CarNumber = options.car;
    state.carrierMode = options.mode == play::PlayMode::Campaign;
    state.freeMode = options.mode == play::PlayMode::Free;
    state.rocketLeagueMode = options.mode == play::PlayMode::Football;
    chooseLevel(store, options);
}

TemporaryFolder::TemporaryFolder() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "carcombat-desktop-XXXXXX").string();
    // mkdtemp replaces the X's in the buffer itself, so the path is taken from it only afterwards.
    if (mkdtemp(pattern.data()) == nullptr) {
        throw engine::Error("cannot make a temporary data folder in " +
                            std::filesystem::temp_directory_path().string());
    }
    path_ = pattern;
}

TemporaryFolder::~TemporaryFolder() {
    std::error_code ignored;
    // The error_code overload reports failure without throwing, since an exception leaving a
    // destructor would end the program.
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace desktop
