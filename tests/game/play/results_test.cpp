#include <filesystem>
#include <limits>
#include <memory>
#include <string>

#include <gmock/gmock.h>
#include "engine/core/temporary_folder.h"
#include "engine/store/sqlite_settings_store.h"
#include "game/play/fadingProcess.h"
#include "game/state/GameManager.h"
#include "game/state/gameConstants.h"
#include "tests/support/full_disk.h"
#include "tests/support/gameplay_fixture.h"

using namespace game;

namespace {

using testing_support::GameplayOptions;
using testing_support::PlayMode;

class ResultsTest : public testing_support::GameplayTest {
protected:
    void win(gameControler& level) {
        level.gameWin = true;
        level.gameWinFunc();
    }
};

TEST_F(ResultsTest, WinningUnlocksOnlyFromTheHighestLevelAndPays250) {
    struct Case {
        int current;
        int highest;
        int expectedHighest;
        int popupShown;
    };
    for (const Case& c : {Case{3, 5, 5, 0}, Case{5, 5, 6, 0}, Case{15, 15, 15, 4}}) {
        SCOPED_TRACE(c.current);
        store().setInt("Level", c.highest);
        store().setInt("coinsCounter", 0);
        gameControler& level = startGameplay({.level = c.current});
        win(level);
        EXPECT_EQ(store().getInt("Level"), c.expectedHighest);
        EXPECT_EQ(store().getInt("levelPassed"), 2);
        EXPECT_EQ(gameConstants::getMoney(), 250);
        EXPECT_TRUE(popup(c.popupShown).activeSelf());
        EXPECT_FALSE(level.unlockPopups[0]->activeSelf());
        EXPECT_EQ(app.time().timeScale, 1.0f) << "a win does not stop the clock";
    }
}

// A win on a full disk is still a win: it unlocks and pays in memory and warns once, the game
// goes on, and once the disk has room the file gets the whole result (the unlock, the flag and
// the coins) together. Before, the store's error left the win's button and ended the run.
TEST_F(ResultsTest, AWinOnAFullDiskPaysAndTheFileLaterTakesTheWholeResult) {
    engine::TemporaryFolder dir;
    const std::filesystem::path path = dir.path() / "settings.db";
    auto owned = std::make_unique<engine::SqliteSettingsStore>(
        path, [this](const std::string& line) { app.log().warning(line); });
    engine::SqliteSettingsStore& file = *owned;
    app.installService<engine::SettingsStore>(std::move(owned));
    file.setInt("Level", 3);
    file.setInt("coinsCounter", 40);
    gameControler& level = startGameplay({.level = 3});
    app.log().clear();
    {
        // No room past what the write-ahead log holds now: the win's first write is refused.
        const testing_support::FullDisk disk(std::filesystem::file_size(path.string() + "-wal"));
        win(level);
        frames(2);
        EXPECT_GE(file.unsavedCount(), 3u) << "the unlock, the flag and the coins";
        EXPECT_EQ(file.getInt("Level"), 4);
        EXPECT_EQ(gameConstants::getMoney(), 290);
        EXPECT_EQ(app.log().count("the game keeps its settings in memory"), 1u);
    }
    // Closing the store (replaced here) stores what it kept.
    app.installService<engine::SettingsStore>(std::make_unique<engine::MemorySettingsStore>());
    engine::SqliteSettingsStore reopened(path);
    EXPECT_EQ(reopened.getInt("Level"), 4);
    EXPECT_EQ(reopened.getInt("levelPassed"), 2);
    EXPECT_EQ(reopened.getInt("coinsCounter"), 290);
}

// Stored levels at the ends of the int range read as no level: no wrap-around (the sanitizer
// build checks), no read outside a table (mid-level the rules report the missing entry; the next
// level's start plays the first level instead).
TEST_F(ResultsTest, ExtremeStoredLevelsNeitherOverflowNorReadOutsideTables) {
    constexpr int lowest = std::numeric_limits<int>::min();
    constexpr int highest = std::numeric_limits<int>::max();
    for (const int stored : {lowest, 0, 20, highest}) {
        SCOPED_TRACE(stored);
        gameControler& level = startGameplay();
        store().setInt("currentLevel", stored);
        // The per-frame rules read the stored level every frame.
        EXPECT_THAT([&] { level.update(); },
                    ::testing::ThrowsMessage<engine::Error>(::testing::HasSubstr("has no entry")));
        EXPECT_NO_THROW(level.nextLevel());
        EXPECT_EQ(store().getInt("currentLevel"), 1);
    }
}

// A level started on a stored level that names no level (a damaged store) plays, and stores,
// the first one with a warning; the run goes on. Free mode's cars read the campaign's level too.
TEST_F(ResultsTest, AStoredLevelThatNamesNoLevelStartsTheFirst) {
    struct Case {
        PlayMode mode;
        std::string key;
        int stored;
    };
    const Case cases[] = {{PlayMode::Campaign, "currentLevel", 20},
                          {PlayMode::Campaign, "currentLevel", 0},
                          {PlayMode::Campaign, "currentLevel", std::numeric_limits<int>::min()},
                          {PlayMode::Free, "currentLevel", 99},
                          {PlayMode::Football, "rocketModeCurrentLevel", 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        GameplayOptions options;
        options.mode = c.mode;
        (c.mode == PlayMode::Football ? options.difficulty : options.level) = c.stored;
        gameControler& level = startGameplay(options);
        EXPECT_EQ(store().getInt(c.key), 1);
        const auto& played = c.mode == PlayMode::Football ? level.rocketLeagueGameLevels
                             : c.mode == PlayMode::Free   ? level.freeModeGameLevels
                                                          : level.gameLevels;
        EXPECT_TRUE(played.at(0)->activeSelf());
        EXPECT_NO_THROW(frames(3));
        EXPECT_EQ(app.log().count("names no level of this game"), 1u);
        app.log().clear();
    }
}

TEST_F(ResultsTest, RewardLabelsCountUpToTheRewardEvenAtTheCoinCap) {
    store().setInt("coinsCounter", 99000);
    gameControler& level = startGameplay();
    win(level);
    EXPECT_EQ(level.rewardText[0]->text, "250");
    frames(1);
    EXPECT_EQ(level.rewardText[1]->text, "10");
    frames(30);
    EXPECT_EQ(level.score, 250);
    EXPECT_EQ(level.rewardText[0]->text, "250");
    EXPECT_EQ(gameConstants::getMoney(), 99000);
}

TEST_F(ResultsTest, RatingQuestionAtTheThirdWinAndAgainAtTheSixthAfterNotRate) {
    std::vector<int> asked;
    for (int winNumber = 1; winNumber <= 6; ++winNumber) {
        gameControler& level = startGameplay();
        win(level);
        if (popup(5).activeSelf()) {
            asked.push_back(winNumber);
            level.notRate();
            EXPECT_FALSE(popup(5).activeSelf());
        }
    }
    EXPECT_EQ(asked, (std::vector<int>{3, 6}));
}

TEST_F(ResultsTest, LossShowsTheFailurePopupThenFreezesTheClockAndRestartThaws) {
    gameControler& level = startGameplay();
    level.gameOver = true;
    level.setGameOver();
    seconds(0.9f);
    EXPECT_FALSE(popup(2).activeSelf());
    seconds(0.2f);
    EXPECT_TRUE(popup(2).activeSelf());
    EXPECT_FALSE(canvasShown(3));
    seconds(0.6f);
    EXPECT_EQ(app.time().timeScale, 0.0f);
    level.restart();
    frames(1);
    EXPECT_EQ(app.time().timeScale, 1.0f);
    EXPECT_NE(gameControler::Instance(), nullptr);
    EXPECT_FALSE(gameControler::Instance()->gameOver) << "a fresh controller";
}

TEST_F(ResultsTest, ResultCallsAreRefusedInTheWrongState) {
    gameControler& level = startGameplay();
    level.gameWinFunc();
    EXPECT_EQ(gameConstants::getMoney(), 0) << "no win without gameWin";
    level.gameWin = true;
    level.gameOver = true;
    level.gameWinFunc();
    EXPECT_EQ(gameConstants::getMoney(), 0) << "no win after a loss";
    level.gameOverFunc();
    EXPECT_FALSE(popup(2).activeSelf()) << "no failure popup after a win";
    level.gameOver = false;
    level.pauseGame1();
    EXPECT_FALSE(level.gamePause) << "a won level cannot be paused";
}

TEST_F(ResultsTest, NextLevelActsOnceAndAdvancesTheCampaignKey) {
    gameControler& level = startGameplay({.level = 2});
    // Pressed inside a frame, as buttons are: the reload happens at the frame's end.
    app.mainQueue().post([&] {
        level.nextLevel();
        level.nextLevel();
    });
    frames(1);
    EXPECT_EQ(store().getInt("currentLevel"), 3);
    EXPECT_EQ(store().getInt("nextPressed"), 2);
    EXPECT_NE(gameControler::Instance(), nullptr);
}

TEST_F(ResultsTest, MenuButtonShowsLoadingAndGoesToTheMainMenu) {
    gameControler& level = startGameplay();
    level.menuBtn();
    EXPECT_EQ(scene().buildIndex(), 0);
    EXPECT_EQ(gameControler::Instance(), nullptr);
}

TEST_F(ResultsTest, RateUsStoresTheFinalAnswer) {
    gameControler& level = startGameplay();
    GameManager::Instance().countRates = 2;
    level.rateUs();
    EXPECT_EQ(store().getInt("rate"), 2);
    EXPECT_EQ(GameManager::Instance().countRates, 0);
}

TEST_F(ResultsTest, FadeIsBlackFromSevenTenthsToOnePointSevenAndClearAtThreePointTwo) {
    gameControler& level = startGameplay();
    fadingProcess& fade = *level.fadingScript;
    // Fine frames, so the waits are not rounded up to whole 1/60 s frames.
    frameStep = 0.001f;
    auto alpha = [&] { return fade.getComponent<engine::Image>()->color.a; };
    fade.setEnabled(true);
    seconds(0.69f);
    EXPECT_LT(alpha(), 1.0f);
    seconds(0.05f);
    EXPECT_GE(alpha(), 1.0f);
    seconds(0.95f);
    EXPECT_GE(alpha(), 1.0f);
    seconds(1.45f);
    EXPECT_TRUE(fade.enabled());
    seconds(0.1f);
    EXPECT_FALSE(fade.enabled());
    EXPECT_EQ(alpha(), 0.0f);
    EXPECT_FALSE(GameManager::Instance().FadeProcess) << "disabling resets it";
}

TEST_F(ResultsTest, FadeWithoutAnOverlayImageReportsItAndRunsNoEndlessDarkening) {
    startGameplay();
    fadingProcess& fade = make("bareFade").addComponent<fadingProcess>();
    seconds(1.0f);
    EXPECT_EQ(fade.tranparancy, 0.0f);
    EXPECT_TRUE(app.log().contains("fadingProcess on \"bareFade\": no Image to darken"));
}

TEST_F(ResultsTest, FadeSwitchesItselfOffEvenWhenTheRecordSaysAFadeFinished) {
    gameControler& level = startGameplay();
    fadingProcess& fade = *level.fadingScript;
    fade.setEnabled(true);
    seconds(2.0f);
    GameManager::Instance().FadeProcess = true;
    seconds(1.5f);
    EXPECT_FALSE(fade.enabled());
    EXPECT_FALSE(fade.oneF) << "the next fade must schedule its clearing again";
}

}  // namespace
