#include <limits>

#include <gmock/gmock.h>

#include "apps/play/content_build.h"
#include "game/state/GameManager.h"
#include "game/state/gameConstants.h"
#include "tests/apps/play/play_fixture.h"

using namespace game;

namespace play_test {
namespace {

std::vector<std::string_view> storedKeys() {
    std::vector<std::string_view> keys = {gameConstants::currentLevel,
                                          gameConstants::Level,
                                          gameConstants::freeModeCurrentLevel,
                                          gameConstants::freeModeLevel,
                                          gameConstants::rocketModeCurrentLevel,
                                          gameConstants::rocketModeLevel,
                                          gameConstants::gun1,
                                          gameConstants::gun2,
                                          gameConstants::nextPressed,
                                          gameConstants::levelPassed,
                                          gameConstants::privacyString,
                                          gameConstants::profEdited,
                                          gameConstants::rateText,
                                          gameConstants::coinsPreFix,
                                          "ConsentSet"};
    keys.insert(keys.end(), gameConstants::cars.begin(), gameConstants::cars.end());
    keys.insert(keys.end(), gameConstants::shirts.begin(), gameConstants::shirts.end());
    return keys;
}

// Stored values come from outside (an old, damaged or edited settings file). With every key at
// an end of the int range (or just outside the tables), each screen and each mode of the gameplay
// scene opens and runs, or stops with a level-build error naming what is missing: never with
// undefined behaviour or a read outside a table (the sanitizer builds run this too).
TEST_F(PlayTest, ExtremeStoredValuesNeitherOverflowNorReadOutsideATable) {
    const auto build = play::readBuildList(CARCOMBAT_CONTENT_DIR);
    const std::vector<std::pair<const char*, bool GameManager::*>> modes = {
        {"campaign", &GameManager::carrierMode},
        {"free", &GameManager::freeMode},
        {"football", &GameManager::rocketLeagueMode}};
    int run = 0;
    for (const int value :
         {std::numeric_limits<int>::min(), -1, 99, std::numeric_limits<int>::max()}) {
        for (const play::BuildEntry& entry : build) {
            for (const auto& [mode, flag] : modes) {
                if (entry.index != 6 && flag != modes.front().second) {
                    continue;  // only the gameplay scene reads the mode
                }
                SCOPED_TRACE(entry.file.string() + " " + mode + " " + std::to_string(value));
                play::SessionOptions options;
                options.dataDir = folder / ("data" + std::to_string(++run));
                std::ostringstream out;
                play::Session extreme(options, out);
                for (std::string_view key : storedKeys()) {
                    gameConstants::store().setInt(key, value);
                }
                GameManager::Instance().*flag = true;
                try {
                    extreme.loadScene(entry.index);
                    extreme.frames(30);
                } catch (const engine::Error& error) {
                    EXPECT_THAT(error.what(), ::testing::Not(::testing::HasSubstr("check failed")));
                }
            }
        }
    }
}

}  // namespace
}  // namespace play_test
