/*
 * Runs a three-item shop carousel where the player steps through boards, buys the paid ones and
 * picks one to play with. rightCounter is the item on view, and display, purchase and choice all
 * go by it. A step sets entry, which blocks further steps until onCompletelvlMove() has refreshed
 * the lock and cleared it. A valid choice sets selected, which blocks the arrows and back() while
 * the next scene is pending. Ownership lives in the store under gun1 and gun2: 1 is for sale, 2 is
 * bought.
 */
#include "game/menus/gunSelection.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/ui/Text.h"
#include "game/menus/shop_shared.h"
#include "game/state/GameManager.h"
#include "game/state/gameConstants.h"

namespace game {

void gunSelection::describe(engine::TypeBuilder<gunSelection>& type) {
    using T = gunSelection;
    type.name("gunSelection")
        .field("hoverBoards", &T::hoverBoards)
        .field("rightCounter", &T::rightCounter)
        .field("btnLCheck", &T::btnLCheck)
        .field("btnRCheck", &T::btnRCheck)
        .field("entry", &T::entry)
        .field("selected", &T::selected)
        .field("unlockBtn", &T::unlockBtn)
        .field("gunLock", &T::gunLock)
        .field("coinsText", &T::coinsText)
        .field("warnings", &T::warnings)
        .field("hoverWarning", &T::hoverWarning)
        .method("up", &T::up)
        .method("down", &T::down)
        .method("unlockGun", &T::unlockGun)
        .method("selectGun", &T::selectGun)
        .method("back", &T::back)
        .method("onCompletelvlMove", &T::onCompletelvlMove)
        .method("loadScene", &T::loadScene)
        .method("hideWarning", &T::hideWarning)
        .method("hideHoverWarn", &T::hideHoverWarn)
        .method("unLockBtnFunc", &T::unLockBtnFunc);
}

void gunSelection::awake() {
    ScreenCheck(*this)
        .refs(hoverBoards, "hoverBoards", itemCount)
        .refs(warnings, "warnings", 2)
        .refs(hoverWarning, "hoverWarning", 3);
}

void gunSelection::start() {
    // Applies to a balance of exactly 0, whether the player is new or has spent the last coin.
    if (gameConstants::getMoney() == 0) {
        storeInt(gameConstants::coinsPreFix, 100);
    }
    // A paid board not bought is for sale. A bought one stays bought: locking both again with the
    // coins gift lost what was paid for them, and a first visit with coins left them unsold.
    for (const std::string_view key : {gameConstants::gun1, gameConstants::gun2}) {
        if (storedInt(key) != 2) {
            storeInt(key, 1);
        }
    }
    showCoins(coinsText);
    selected = false;
    resumeTime(app());
    if (gameConstants::playBgSound()) {
        setMusicVolume(app(), static_cast<float>(storedInt(gameConstants::gameVolume)), missing_);
    }
    entry = btnLCheck = btnRCheck = false;
    // "rightBtn" steps back, and there is nothing before the first item.
    setArrow(*this, "rightBtn", false, std::nullopt, missing_);
    setShown(unlockBtn, false);
}

// An index outside the table is ignored, so the step methods can call this without a check of
// their own.
void gunSelection::showItem(int item, bool shown) {
    if (item >= 0 && static_cast<size_t>(item) < hoverBoards.size()) {
        setShown(hoverBoards[static_cast<size_t>(item)], shown);
    }
}

void gunSelection::up() {
    // The last item also stops the step: the arrow's state alone must not decide a read.
    if (selected || rightCounter < 0 || entry || btnRCheck || rightCounter >= itemCount - 1) {
        return;
    }
    buttonSound();
    // Held for half a second, so quick repeated presses move one item only.
    entry = true;
    showItem(rightCounter, false);
    ++rightCounter;
    showItem(rightCounter, true);
    // Going from item 1 to item 2 lands here: the next-item arrow goes off and btnRCheck blocks
    // up() until down() clears it.
    if (rightCounter == itemCount - 1) {
        setArrow(*this, "leftBtn", false, std::nullopt, missing_);
        btnRCheck = true;
    }
    // After a step forward there is an item to go back to, so the back arrow is turned on and
    // btnLCheck no longer stops down().
    if (rightCounter > 0) {
        setArrow(*this, "rightBtn", true, std::nullopt, missing_);
        btnLCheck = false;
    }
    invoke(&gunSelection::onCompletelvlMove, 0.5f);
}

void gunSelection::down() {
    // The first item also stops the step (btnLCheck is false at start).
    if (selected || rightCounter > itemCount - 1 || btnLCheck || entry || rightCounter <= 0) {
        return;
    }
    buttonSound();
    entry = true;
    --rightCounter;
    log().debug(std::to_string(rightCounter));
    showItem(rightCounter, true);
    showItem(rightCounter + 1, false);
    // Back on the free item: the back arrow goes off and btnLCheck blocks down() until up() clears
    // it.
    if (rightCounter == 0) {
        setArrow(*this, "rightBtn", false, std::nullopt, missing_);
        btnLCheck = true;
    }
    // True after each step down, since 2 becomes 1 and 1 becomes 0; it brings back the next-item
    // arrow that the last item had switched off.
    if (rightCounter <= 1) {
        setArrow(*this, "leftBtn", true, std::nullopt, missing_);
        btnRCheck = false;
    }
    invoke(&gunSelection::onCompletelvlMove, 0.5f);
}

void gunSelection::onCompletelvlMove() {
    // The lock display is refreshed before entry is cleared, so the next step cannot begin while
    // the buy button still belongs to the previous item.
    unLockBtnFunc();
    entry = false;
}

void gunSelection::setLockShown(bool shown) {
    setShown(unlockBtn, shown);
    setShown(gunLock, shown);
}

void gunSelection::unLockBtnFunc() {
    // Item 0 is free and has no stored key, so its lock is hidden without reading the store.
    if (rightCounter == 0) {
        setLockShown(false);
        return;
    }
    if (rightCounter != 1 && rightCounter != 2) {
        return;
    }
    const int owned = storedInt(rightCounter == 1 ? gameConstants::gun1 : gameConstants::gun2);
    // 1 shows the buy button and the lock, 2 hides both; another stored value leaves them as they
    // are.
    if (owned == 1 || owned == 2) {
        setLockShown(owned == 1);
    }
}

void gunSelection::buyItem(int price, int warning, void (*unlock)(int)) {
    // An exact balance is enough: 500 coins buy item 1, while 499 show the warning for 2 s and
    // change nothing. The warning argument is an index into warnings, 0 for item 1 and 1 for item
    // 2.
    if (gameConstants::getMoney() < price) {
        setShown(warnings[static_cast<size_t>(warning)], true);
        invoke(&gunSelection::hideWarning, 2.0f);
        return;
    }
    setShown(hoverWarning[0], true);
    gameConstants::buyProcess(price);
    // Marks the item bought through the function passed in. This has to come before
    // unLockBtnFunc(), which reads the stored state again to decide whether the lock stays.
    unlock(2);
    unLockBtnFunc();
    showCoins(coinsText);
    invoke(&gunSelection::hideHoverWarn, 2.0f);
}

void gunSelection::unlockGun() {
    // Only an item stored as for sale can be bought, so pressing the button again after a purchase
    // does not charge twice.
    if (rightCounter == 1 && storedInt(gameConstants::gun1) == 1) {
        buyItem(item1Price, 0, &gameConstants::unlockGun1);
    } else if (rightCounter == 2 && storedInt(gameConstants::gun2) == 1) {
        buyItem(item2Price, 1, &gameConstants::unlockGun2);
        if (storedInt(gameConstants::gun2) == 2) {
            setShown(unlockBtn, false);
        }
    }
}

void gunSelection::hideWarning() {
    // Both are hidden because the delayed call does not carry which warning was shown.
    setShown(warnings[0], false);
    setShown(warnings[1], false);
}

void gunSelection::hideHoverWarn() {
    for (size_t index = 0; index < 3; ++index) {
        setShown(hoverWarning[index], false);
    }
}

void gunSelection::selectGun() {
    // The free item can be chosen at once, a paid one only when its stored state is 2. A refused
    // choice still plays the button sound below.
    const bool mayChoose = rightCounter == 0 ||
                           (rightCounter == 1 && storedInt(gameConstants::gun1) == 2) ||
                           (rightCounter == 2 && storedInt(gameConstants::gun2) == 2);
    if (mayChoose) {
        // gunNum counts from 1 and the carousel from 0, so item 2 is passed on as 3.
        GameManager::Instance().gunNum = rightCounter + 1;
        selected = true;
        engine::GameObject& item = *hoverBoards[static_cast<size_t>(rightCounter)];
        if (auto* animator = item.getComponentInChildren<engine::Animator>(true)) {
            animator->setTrigger("win");
        } else {
            // A missing animator or cheer sound is only reported; the choice stands and the scene
            // still loads.
            missing_.report(log(), item.path() + ": no animator among the item's children");
        }
        engine::GameObject* cheer = scene().find("yeah");
        auto* sound = cheer != nullptr ? cheer->getComponent<engine::AudioSource>() : nullptr;
        if (sound != nullptr) {
            sound->play();
        } else {
            missing_.report(log(), "no active object \"yeah\" with an audio source");
        }
        // The 2 s leave time for the animation and the sound before the scene changes.
        invoke(&gunSelection::loadScene, 2.0f);
    }
    buttonSound();
}

void gunSelection::loadScene() {
    gameConstants::loadNextLevel(scene().buildIndex());
}

void gunSelection::back() {
    if (selected) {
        return;
    }
    buttonSound();
    gameConstants::loadPreviousScene(scene().buildIndex());
}

}  // namespace game
