/*
 * Ends a level and answers the buttons of the result, pause and rating popups. A loss goes from
 * gameOverFunc to showResultAd, which stops time; a win goes through gameWinFunc, which stores the
 * result, shows the win popup and pays the reward. The flags gamePause, gameOver, timeOver and
 * gameWin decide which step may go ahead, so gameWin must be set before gameWinFunc is due. Time
 * scale and audio pause are shared engine state that these steps change and the buttons partly
 * undo.
 */
#include "game/play/gameControler.h"

#include "engine/audio/AudioSystem.h"
#include "game/level/level_slots.h"
#include "game/level/level_tables.h"
#include "game/play/controller_detail.h"
#include "game/services/leaderBoardHandler.h"
#include "game/state/GameManager.h"

// The level controller's results: win and loss, rewards, and the popups' buttons.

namespace game {

using namespace controller_detail;

void gameControler::showPopup(int index, bool shown) {
    required(tableEntry(popUps, index, "popUps"), "a popUps entry").setActive(shown);
}

// A result's or the pause's popup is the one dialog left on the screen: a steering panel still
// open when it came closes, the steering as it was (it stayed over the popup).
void gameControler::closeSteeringPanel() {
    if (!IsControlerEnabled) {
        return;
    }
    IsControlerEnabled = false;
    showPopup(popup::steeringPanel, false);
}

// The next interstitial is requested right after one is shown, so that it can be ready for the
// following call. Without an ad service the call does nothing.
void gameControler::showInterstitialIfWanted() {
    if (gameConstants::showAds() && adService() != nullptr) {
        adService()->ShowInterstitial();
        adService()->LoadInterstitial();
    }
}

void gameControler::clickIfWanted() {
    if (gameConstants::playBgSound()) {
        gameConstants::playBtnSound();
    }
}

void gameControler::setGameOver() {
    invoke("gameOverFunc", 1.0f);
}

void gameControler::gameOverFunc() {
    // The call comes late, through invoke, so the state is checked again here: a win or a pause in
    // the meantime cancels the loss popup.
    if (gamePause || gameWin) {
        return;
    }
    if (gameOver) {
        showPopup(popup::levelFailed, true);
    } else if (timeOver) {
        showPopup(popup::timeOver, true);
    }
    hideControls();
    closeSteeringPanel();
    // Time stops half a second later, in showResultAd, so the popup is set active while the game
    // still runs.
    invoke("showResultAd", 0.5f);
}

void gameControler::showResultAd() {
    showInterstitialIfWanted();
    time().timeScale = 0.0f;
}

void gameControler::gameWinFunc() {
    if (gamePause || gameOver || timeOver || !gameWin) {
        return;
    }
    GameManager& state = GameManager::Instance();
    // The first two wins raise countRates from 0 to 2; the third finds 2 and asks for a rating if
    // rateText is still 1. The count then stays at 2, so later wins ask again until rateUs or
    // notRate sets it back to 0.
    if (state.countRates <= 1) {
        ++state.countRates;
    } else if (stored(gameConstants::rateText) == 1) {
        showPopup(popup::rateUs, true);
    }
    hideControls();
    closeSteeringPanel();
    // This also brings up the win popup, by way of IncreaseLevel and showWinPopup.
    storeResult();
    app().require<engine::AudioSystem>().setPaused(true);
    showInterstitialIfWanted();
    if (state.rocketLeagueMode && leaderBoardHandler::Instance() != nullptr) {
        leaderBoardHandler::Instance()->AddScoreInLeaderBoard();
    }
}

// The result of a level (the unlock, the flags, the coins) is one group: the file never holds
// the next level unlocked without this one paid, even when it refuses writes for a while.
void gameControler::storeResult() {
    gameConstants::store().transaction([this] {
        IncreaseLevel();
        activeStars();
    });
}

void gameControler::IncreaseLevel() {
    const GameManager& state = GameManager::Instance();
    engine::SettingsStore& store = gameConstants::store();
    // Unlocks one level, and only when the level just won is the highest one open. With 20 levels
    // and 7 open, winning 7 opens 8, while replaying 3 changes nothing. At 20 the value stays, so
    // it does not grow past the number of levels.
    auto unlockNext = [&](std::string_view currentKey, std::string_view highestKey,
                          size_t levelCount) {
        const int highest = store.getInt(highestKey);
        if (store.getInt(currentKey) == highest && highest < static_cast<int>(levelCount)) {
            store.setInt(highestKey, highest + 1);
        }
    };
    if (state.carrierMode) {
        unlockNext(gameConstants::currentLevel, gameConstants::Level, gameLevels.size());
    } else if (state.freeMode) {
        unlockNext(gameConstants::freeModeCurrentLevel, gameConstants::freeModeLevel,
                   freeModeGameLevels.size());
    } else if (state.rocketLeagueMode) {
        if (leaderBoardHandler::Instance() != nullptr) {
            leaderBoardHandler::Instance()->ShowLeaderboards();
        }
        unlockNext(gameConstants::rocketModeCurrentLevel, gameConstants::rocketModeLevel,
                   rocketLeagueGameLevels.size());
    }
    store.setInt(gameConstants::levelPassed, 2);
    showWinPopup();
}

void gameControler::showWinPopup() {
    const int level = stored(gameConstants::currentLevel);
    // With 15 levels, a stored 1 to 14 gives the level-complete popup; 15, or a value below 1,
    // gives the final one.
    const bool moreLevels = level >= 1 && level < static_cast<int>(gameLevels.size());
    showPopup(moreLevels ? popup::levelComplete : popup::finalWin, true);
    required(tableEntry(unlockPopups, 0, "unlockPopups"), "unlockPopups entry 0").setActive(false);
}

void gameControler::showReward(int value) {
    for (int index : {0, 1}) {
        required(tableEntry(rewardText, index, "rewardText"), "a rewardText entry").text =
            std::to_string(value);
    }
}

void gameControler::activeStars() {
    showReward(campaignReward);
    // The count-up is display only: the whole reward goes to the currency at once below, however
    // far the count gets.
    startCoroutine(addScoreSlowly(campaignReward));
    gameConstants::updateCurrency(campaignReward);
}

// Each run adds 10 and starts another run until score reaches the reward: from 0, a reward of 30
// shows 10, 20, 30. A reward that is no multiple of 10 ends above itself, 25 at 30.
engine::Task gameControler::addScoreSlowly(int reward) {
    co_await engine::wait(0.001f);
    score += 10;
    showReward(score);
    if (score < reward) {
        startCoroutine(addScoreSlowly(reward));
    }
}

void gameControler::pauseGame1() {
    // Refusing a second pause also protects runningBeforePause_, which would otherwise be
    // overwritten with the false that the first pause put in starttime.
    if (gameWin || gamePause || gameOver || timeOver) {
        return;
    }
    clickIfWanted();
    gamePause = true;
    // Must be read before starttime is cleared below, since resumeGame relies on it to tell
    // running play from a countdown.
    runningBeforePause_ = starttime;
    hideControls();
    closeSteeringPanel();
    starttime = false;
    showPopup(popup::pause, true);
    app().require<engine::AudioSystem>().setPaused(true);
    time().timeScale = 0.0f;
}

void gameControler::resumeGame() {
    if (!gamePause || timeOver || gameOver) {
        return;
    }
    showPopup(popup::pause, false);
    gamePause = false;
    app().require<engine::AudioSystem>().setPaused(false);
    // A pause in a kick-off countdown resumes into it: "GO" starts the clock and shows the
    // controls (resuming started the clock while the cars were still held).
    if (runningBeforePause_) {
        showControls();
        starttime = true;
    }
    time().timeScale = 1.0f;
    clickIfWanted();
}

void gameControler::restart() {
    // A pause or a lost level leaves the time scale at 0, so it goes back to 1 before the scene is
    // loaded again.
    time().timeScale = 1.0f;
    clickIfWanted();
    app().scenes().load(scene().buildIndex());
}

void gameControler::nextLevel() {
    gameConstants::playBtnSound();
    time().timeScale = 1.0f;
    if (IsNextLevelLoaded) {
        return;
    }
    // Guards against a second press before the load takes effect, which would move the stored
    // level twice, from 4 to 6 instead of 5.
    IsNextLevelLoaded = true;
    engine::SettingsStore& store = gameConstants::store();
    store.setInt(gameConstants::nextPressed, 2);
    // The highest int stays itself (no such level either way) instead of wrapping around.
    const int current = store.getInt(gameConstants::currentLevel);
    store.setInt(gameConstants::currentLevel,
                 current < std::numeric_limits<int>::max() ? current + 1 : current);
    // The same scene is loaded again; the level number stored above is what moves the game on.
    app().scenes().load(scene().buildIndex());
}

void gameControler::menuBtn() {
    clickIfWanted();
    showPopup(popup::loading, true);
    showInterstitialIfWanted();
    app().scenes().load(0);
}

void gameControler::rateUs() {
    clickIfWanted();
    // Any value other than 1 stops gameWinFunc from asking again. It is stored even when there is
    // no ad service to open the rating.
    gameConstants::store().setInt(gameConstants::rateText, 2);
    GameManager::Instance().countRates = 0;
    if (adService() != nullptr) {
        adService()->RateUs();
    }
    showPopup(popup::rateUs, false);
}

void gameControler::notRate() {
    clickIfWanted();
    // rateText is left alone, so the question returns on the third win from here.
    GameManager::Instance().countRates = 0;
    showPopup(popup::rateUs, false);
}

void gameControler::timezero() {
    time().timeScale = 0.0f;
}

}  // namespace game
