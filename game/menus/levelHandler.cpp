/*
 * Drives the campaign level screen: paging, choosing a level, loading it, and the privacy box.
 * start() brings the stored progress up to date and derives the selection, locks and highlight
 * from it. selectLevel() changes the choice in memory, and levelLoad() stores it and begins the
 * background load that update() shows on the bar. Paging is separate: right() and left() move
 * rightCounter and share entry, which blocks further steps for one second.
 */
#include "game/menus/levelHandler.h"

#include <algorithm>

#include "engine/sdk/platform.h"
#include "engine/ui/Slider.h"
#include "game/state/gameConstants.h"

namespace game {

void levelHandler::describe(engine::TypeBuilder<levelHandler>& type) {
    using T = levelHandler;
    type.name("levelHandler")
        .field("locks", &T::locks)
        .field("highlighter", &T::highlighter)
        .field("levelParts", &T::levelParts)
        .field("rightCounter", &T::rightCounter)
        .field("btnLCheck", &T::btnLCheck)
        .field("btnRCheck", &T::btnRCheck)
        .field("entry", &T::entry)
        .field("selectedLevel", &T::selectedLevel)
        .field("levelSelection", &T::levelSelection)
        .field("loading", &T::loading)
        .field("loadingBar", &T::loadingBar)
        .field("startLoading", &T::startLoading)
        .field("privacyBox", &T::privacyBox)
        .field("privacyPolicyLink", &T::privacyPolicyLink)
        .method("right", &T::right)
        .method("left", &T::left)
        .method("selectLevel", &T::selectLevel)
        .method("levelLoad", &T::levelLoad)
        .method("goBack", &T::goBack)
        .method("PrivacyPolicy", &T::PrivacyPolicy)
        .method("acceptBtn", &T::acceptBtn)
        .method("declineBtn", &T::declineBtn)
        .method("visiSite", &T::visiSite)
        .method("openLocks", &T::openLocks)
        .method("checkHighlighter", &T::checkHighlighter)
        .method("onCompletelvlMove", &T::onCompletelvlMove);
}

void levelHandler::awake() {
    // The size of locks also sets how many highlighters are asked for, one for each level button.
    ScreenCheck(*this)
        .refs(locks, "locks", 1)
        .refs(highlighter, "highlighter", locks.size())
        .refs(levelParts, "levelParts", 1);
}

void levelHandler::start() {
    keepAwakeAtQuality2(app());
    resumeTime(app());
    if (gameConstants::playBgSound()) {
        setMusicVolume(app(), 1.0f, missing_);
    }
    startLoading = false;
    // Without stored progress, level 1 becomes both the highest unlocked level and the current
    // one.
    if (storedInt(gameConstants::Level) == 0) {
        storeInt(gameConstants::Level, 1);
        storeInt(gameConstants::currentLevel, 1);
    }
    // Must run before the selection is read, because it may raise the stored current level.
    advanceAfterWin();
    // A stored level this screen has no button for selects the nearest one it has.
    selectedLevel = std::clamp(storedInt(gameConstants::currentLevel), 1, levelCount());
    openLocks(storedInt(gameConstants::Level));
    setArrow(*this, "leftBtn", false, std::nullopt, missing_);
    checkHighlighter(selectedLevel - 1);
    showBannerIfWanted();
}

// The last campaign level was won and the results were left without "next": the next level is
// offered, once. The last level of the screen has no next one to offer, and a locked one is not
// offered: a football or free-mode win sets the same flag without unlocking a campaign level.
void levelHandler::advanceAfterWin() {
    // Goes on only if levelPassed is 2 and nextPressed is not 2, meaning a win that the "next"
    // button has not already handled.
    if (storedInt(gameConstants::levelPassed) != 2 || storedInt(gameConstants::nextPressed) == 2) {
        return;
    }
    const int current = storedInt(gameConstants::currentLevel);
    // Level holds the highest unlocked level. With Level at 5, a current 4 moves to 5, but a
    // current 5 stays because 6 is still locked. noAdvanceLevel is left out as well.
    if (current != noAdvanceLevel && current < levelCount() &&
        current < storedInt(gameConstants::Level)) {
        storeInt(gameConstants::currentLevel, current + 1);
    }
    // Both flags are reset even when no level was offered, so coming back to this screen does not
    // advance again for the same win.
    storeInt(gameConstants::levelPassed, 1);
    storeInt(gameConstants::nextPressed, 1);
}

void levelHandler::update() {
    // startLoading is set just before load1 is assigned, so both are tested, and a screen without
    // a bar is accepted.
    if (startLoading && load1 && loadingBar) {
        loadingBar->setValue(barValue(*load1));
    }
}

void levelHandler::openLocks(int num) {
    // Stored progress may exceed the number of buttons: 12 unlocked levels on a screen of 10 open
    // 10 locks. Zero or a negative number opens none.
    const int unlocked = std::min(num, levelCount());
    for (int index = 0; index < unlocked; ++index) {
        // Locks are only hidden here, not shown again, so calling this with a smaller number does
        // not relock a level.
        setShown(locks[static_cast<size_t>(index)], false);
    }
}

void levelHandler::checkHighlighter(int num) {
    showOnly(highlighter, num);
}

void levelHandler::selectLevel(int selectedLevelNum) {
    // Only the range is checked. A locked level can be selected and highlighted, but levelLoad()
    // refuses to start it.
    if (selectedLevelNum < 1 || selectedLevelNum > levelCount()) {
        missing_.report(log(), gameObject().path() + ": no campaign level " +
                                   std::to_string(selectedLevelNum) + "; the choice is ignored");
        return;
    }
    buttonSound();
    selectedLevel = selectedLevelNum;
    checkHighlighter(selectedLevelNum - 1);
}

void levelHandler::levelLoad() {
    // With levels up to 3 unlocked, a selected 5 ends here without a sound or a change of panels.
    if (selectedLevel > storedInt(gameConstants::Level) || selectedLevel < 1 ||
        selectedLevel > levelCount()) {
        return;
    }
    buttonSound();
    setShown(levelSelection, false);
    setShown(loading, true);
    // Stored before the load begins, so the next scene finds the chosen level when it starts.
    storeInt(gameConstants::currentLevel, selectedLevel);
    startLoading = true;
    load1 = gameConstants::loadNextLevelwithAsync(scene().buildIndex());
    showInterstitialIfWanted();
}

void levelHandler::showPage(int page, bool shown) {
    // A page outside the table is ignored, which keeps the neighbour lookups in right() and left()
    // within range.
    if (page >= 0 && page <= lastPage()) {
        setShown(levelParts[static_cast<size_t>(page)], shown);
    }
}

void levelHandler::right() {
    // The last page also stops the step: the arrow's state alone must not decide a read.
    if (rightCounter < 0 || entry || btnRCheck || rightCounter >= lastPage()) {
        return;
    }
    buttonSound();
    // Set for one second, until onCompletelvlMove() clears it; presses in between are dropped, not
    // queued.
    entry = true;
    ++rightCounter;
    showPage(rightCounter, true);
    showPage(rightCounter - 1, false);
    // Stepping from page 1 to page 2 turns the forward arrow off, and btnRCheck blocks right()
    // until left() clears it.
    if (rightCounter == 2) {
        setArrow(*this, "rightBtn", false, std::nullopt, missing_);
        btnRCheck = true;
    }
    // There is now a page to go back to, so the back arrow is enabled and left() is no longer
    // stopped by btnLCheck.
    if (rightCounter > 0) {
        setArrow(*this, "leftBtn", true, std::nullopt, missing_);
        btnLCheck = false;
    }
    invoke(&levelHandler::onCompletelvlMove, 1.0f);
}

void levelHandler::left() {
    // The first page also stops the step (btnLCheck is false at start).
    if (rightCounter > 2 || btnLCheck || entry || rightCounter <= 0) {
        return;
    }
    buttonSound();
    entry = true;
    --rightCounter;
    showPage(rightCounter, true);
    showPage(rightCounter + 1, false);
    // On the first page the back arrow goes off and btnLCheck blocks left() until right() clears
    // it.
    if (rightCounter == 0) {
        setArrow(*this, "leftBtn", false, std::nullopt, missing_);
        btnLCheck = true;
    }
    // Leaving page 2 lands on page 1, so this brings back the forward arrow that right() had
    // switched off.
    if (rightCounter <= 1) {
        setArrow(*this, "rightBtn", true, std::nullopt, missing_);
        btnRCheck = false;
    }
    invoke(&levelHandler::onCompletelvlMove, 1.0f);
}

void levelHandler::onCompletelvlMove() {
    entry = false;
}

void levelHandler::PrivacyPolicy() {
    setShown(privacyBox, true);
}

void levelHandler::acceptBtn() {
    buttonSound();
    // Consent is stored only here; declining or visiting the site closes the box without recording
    // an answer.
    gameConstants::setPrivacy(2);
    setShown(privacyBox, false);
}

void levelHandler::declineBtn() {
    buttonSound();
    setShown(privacyBox, false);
}

void levelHandler::visiSite() {
    buttonSound();
    app().require<engine::sdk::Platform>().links().open(privacyPolicyLink);
    setShown(privacyBox, false);
}

void levelHandler::goBack() {
    buttonSound();
    // Goes to a fixed screen, so the result does not depend on this scene's build index.
    gameConstants::loadSpecificScene(modeScreen);
}

}  // namespace game
