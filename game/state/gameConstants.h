#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "engine/core/scene_manager.h"
#include "engine/store/settings_store.h"

namespace game {

// Where the game's progress lives: the stored key names, coin operations, three-state flag
// helpers, relative scene loading, the button click and the process-wide switches. The key
// strings and their integer codes are the game's persistent format: never change them.
class gameConstants {
public:
    static constexpr std::string_view currentLevel = "currentLevel";
    static constexpr std::string_view Level = "Level";
    static constexpr std::string_view freeModeCurrentLevel = "freeModeCurrentLevel";
    static constexpr std::string_view freeModeLevel = "freeModeLevel";
    static constexpr std::string_view rocketModeCurrentLevel = "rocketModeCurrentLevel";
    static constexpr std::string_view rocketModeLevel = "rocketModeLevel";
    static constexpr std::string_view gun1 = "gunNumber1";
    static constexpr std::string_view gun2 = "gunNumber2";
    static constexpr std::string_view nextPressed = "nextPressed";
    static constexpr std::string_view levelPassed = "levelPassed";
    static constexpr std::array<std::string_view, 6> cars = {"Car1", "Car2", "Car3",
                                                             "Car4", "Car5", "Car6"};
    static constexpr std::array<std::string_view, 5> shirts = {"shirt1", "shirt2", "shirt3",
                                                               "shirt4", "shirt5"};
    static constexpr std::string_view privacyString = "Privacy";
    static constexpr std::string_view profEdited = "profile";
    static constexpr std::string_view rateText = "rate";
    static constexpr std::string_view coinsPreFix = "coinsCounter";
    static constexpr std::string_view gameVolume = "Volume";

    // A balance above this refuses further rewards; a guard before the addition, not a clamp.
    static constexpr int coinCap = 98999;

    // The process-wide switches live in the current App, so each run (and test) has its own.
    static bool& gameStarted();
    static bool& playBgSound();
    static bool& showAds();

    // The stored settings store of the current App. A broken contract when none is installed.
    static engine::SettingsStore& store();

    // The stored balance; one below 0 (never stored by the game) reads as 0, with a warning.
    static int getMoney();
    static void updateCurrency(int amount);
    static bool buyProcess(int amountToSubtract);
    static void unlockGun1(int num);
    static void unlockGun2(int num);
    // Three-state flags: 0 never asked, 1 undecided, 2 yes. Only 2 counts, so a player who
    // closed the question without answering has not agreed.
    static bool privacyCheck();
    static bool profileEdited();
    static void setPrivacy(int num);
    static void setRateUs(int num);

    // Relative and fixed scene loads. An index the build does not have is logged as an error
    // and refused (the async form then returns null); the live scene stays.
    static void loadNextLevel(int currentLevelNum);
    static void loadPreviousScene(int currentLevelNum);
    static std::shared_ptr<engine::AsyncLoad> loadNextLevelwithAsync(int currentLevel);
    static void loadSpecificScene(int currentLevelNum);

    static void playBtnSound();
};

// The App service behind the switches.
struct GameSwitches {
    bool gameStarted = false;
    bool playBgSound = true;
    bool showAds = true;
};

}  // namespace game
