#include "game/state/gameConstants.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/app.h"

namespace game {

namespace {

engine::App& app() {
    return engine::App::current();
}

GameSwitches& switches() {
    return app().service<GameSwitches>();
}

// Three-state flags pass through 1 (undecided) when never stored, then take the answer.
void setThreeState(std::string_view key, int num) {
    engine::SettingsStore& store = gameConstants::store();
    if (store.getInt(key) == 0) {
        store.setInt(key, 1);
    }
    store.setInt(key, num);
}

// A stored balance comes from outside and may sit at the ends of the int range: the sum is made
// wide and kept within the range instead of wrapping around.
int clampedSum(int balance, int64_t change) {
    return static_cast<int>(std::clamp<int64_t>(static_cast<int64_t>(balance) + change,
                                                std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

// The negative balance last warned about, so that a label read every frame warns once.
struct NegativeBalance {
    int logged = 0;
};

}  // namespace

bool& gameConstants::gameStarted() {
    return switches().gameStarted;
}
bool& gameConstants::playBgSound() {
    return switches().playBgSound;
}
bool& gameConstants::showAds() {
    return switches().showAds;
}

engine::SettingsStore& gameConstants::store() {
    return app().require<engine::SettingsStore>();
}

int gameConstants::getMoney() {
    const int stored = store().getInt(coinsPreFix);
    if (stored >= 0) {
        return stored;
    }
    // The game never stores a balance below 0 (a purchase needs the coins); one from a damaged
    // or edited store reads as 0, so that rewards count up from nothing and labels show no debt.
    NegativeBalance& seen = app().service<NegativeBalance>();
    if (seen.logged != stored) {
        seen.logged = stored;
        app().log().warning("stored \"" + std::string(coinsPreFix) + "\" holds " +
                            std::to_string(stored) + ", below 0: it reads as 0");
    }
    return 0;
}

void gameConstants::updateCurrency(int amount) {
    const int balance = getMoney();
    if (balance <= coinCap) {
        store().setInt(coinsPreFix, clampedSum(balance, amount));
    }
}

bool gameConstants::buyProcess(int amountToSubtract) {
    const int balance = getMoney();
    app().log().debug(std::to_string(balance) + "-----" + std::to_string(amountToSubtract));
    if (balance < amountToSubtract) {
        return false;
    }
    store().setInt(coinsPreFix, clampedSum(balance, -static_cast<int64_t>(amountToSubtract)));
    return true;
}

void gameConstants::unlockGun1(int num) {
    store().setInt(gun1, num);
}
void gameConstants::unlockGun2(int num) {
    store().setInt(gun2, num);
}

bool gameConstants::privacyCheck() {
    return store().getInt(privacyString) == 2;
}
bool gameConstants::profileEdited() {
    return store().getInt(profEdited) == 2;
}

void gameConstants::setPrivacy(int num) {
    setThreeState(privacyString, num);
}
void gameConstants::setRateUs(int num) {
    setThreeState(rateText, num);
}

namespace {

// A screen asking for an index the build does not have (the last screen's "next") is a broken
// build order, reported and refused: a button or a delayed call must not end the run.
bool inBuild(int buildIndex) {
    if (app().scenes().has(buildIndex)) {
        return true;
    }
    app().log().error("no scene with build index " + std::to_string(buildIndex) +
                      " in the build: the load is refused");
    return false;
}

}  // namespace

void gameConstants::loadNextLevel(int currentLevelNum) {
    loadSpecificScene(currentLevelNum + 1);
}

void gameConstants::loadPreviousScene(int currentLevelNum) {
    loadSpecificScene(currentLevelNum - 1);
}

std::shared_ptr<engine::AsyncLoad> gameConstants::loadNextLevelwithAsync(int currentLevel) {
    if (!inBuild(currentLevel + 1)) {
        return nullptr;
    }
    return app().scenes().loadAsync(currentLevel + 1);
}

void gameConstants::loadSpecificScene(int currentLevelNum) {
    if (inBuild(currentLevelNum)) {
        app().scenes().load(currentLevelNum);
    }
}

void gameConstants::playBtnSound() {
    engine::GameObject* source = app().scene().find("btnSound");
    engine::AudioSource* audio =
        source != nullptr ? source->getComponent<engine::AudioSource>() : nullptr;
    if (audio == nullptr) {
        // Every scene with buttons provides one; a scene without it is a broken build.
        app().log().error("playBtnSound: no active object \"btnSound\" with an audio source");
        return;
    }
    audio->stop();
    audio->play();
}

}  // namespace game
