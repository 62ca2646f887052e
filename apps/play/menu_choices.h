#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace play {

enum class PlayMode { Campaign, Free, Football };

inline constexpr int campaignLevelCount = 15;
inline constexpr int footballDifficultyCount = 3;

// The level a run opens, as the menu screens choose it.
struct LevelChoice {
    PlayMode mode = PlayMode::Campaign;
    int level = 1;       // campaign level 1..15
    int difficulty = 1;  // football difficulty 1..3
    int car = 0;         // vehicle index (0 is the one every player owns)
};

// What every front end (runner, desktop) is told: the level choice, the seed, where the content
// is and where the settings store lives.
struct CommonOptions : LevelChoice {
    uint64_t seed = 1;
    std::filesystem::path contentDir = CARCOMBAT_CONTENT_DIR;
    // The settings store's folder; without one a fresh temporary folder is used and removed, so
    // a plain run is a fresh install.
    std::optional<std::filesystem::path> dataDir;
    // The cross-promotion list's address, replacing the content's (empty: the content's).
    std::string promoUrl;
};

// An Error naming the option when the level or the difficulty is out of range.
void checkLevelChoice(const LevelChoice& choice);

// What to do with a campaign level above the unlocked ones: unlock it (a fresh install made for
// the run), or refuse it as the level screen does (a kept data folder, whose progress must be
// the player's own).
enum class LockedLevel { Unlock, Refuse };

// Stores what the shirt shop, the garage and the mode and level screens store on the way to the
// chosen level, in the current App. An Error when the chosen car is not owned, or the level is
// locked and refused. Returns true when the campaign level was above the unlocked one and has
// been unlocked.
bool chooseLikeTheMenus(const LevelChoice& choice, LockedLevel locked = LockedLevel::Unlock);

}  // namespace play
