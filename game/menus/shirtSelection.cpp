#include "game/menus/shirtSelection.h"

#include "engine/anim/Animator.h"
#include "engine/core/instance_slot.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "game/menus/shop_shared.h"
#include "game/state/GameManager.h"
#include "game/state/gameConstants.h"

namespace game {

void shirtSelection::describe(engine::TypeBuilder<shirtSelection>& type) {
    using T = shirtSelection;
    type.name("shirtSelection")
        .field("shirtMesh", &T::shirtMesh)
        .field("shirtColors", &T::shirtColors)
        .field("magicPart", &T::magicPart)
        .field("highLighters", &T::highLighters)
        .field("shirtPurchaseCoinsText", &T::shirtPurchaseCoinsText)
        .field("coinsText", &T::coinsText)
        .field("lockImage", &T::lockImage)
        .field("successMsg", &T::successMsg)
        .field("failedMsg", &T::failedMsg)
        .field("internetMsg", &T::internetMsg)
        .field("loading", &T::loading)
        .field("rightCounter", &T::rightCounter)
        .method("selectShirt", &T::selectShirt)
        .method("showWarnings", &T::showWarnings)
        .method("purchase", &T::purchase)
        .method("hideSuccessMsg", &T::hideSuccessMsg)
        .method("hidefailedMsg", &T::hidefailedMsg)
        .method("hideHoverWarn", &T::hideHoverWarn)
        .method("ShowRewardedAd1", &T::ShowRewardedAd1)
        .method("LoadLevel", &T::LoadLevel)
        .method("goBack", &T::goBack)
        .method("LockFunc", &T::LockFunc)
        .method("waitForNextLevel", &T::waitForNextLevel)
        .method("Reward1", &T::Reward1)
        .method("Fail1", &T::Fail1)
        .method("checkHighlighter", &T::checkHighlighter)
        .method("activeCurrentPrice", &T::activeCurrentPrice)
        .method("convertTextToInt", &T::convertTextToInt);
}

shirtSelection* shirtSelection::Instance() {
    return engine::currentInstance<shirtSelection>();
}

void shirtSelection::awake() {
    const auto needed = static_cast<size_t>(colourCount);
    ScreenCheck(*this)
        .entries(shirtColors, "shirtColors", needed)
        .refs(highLighters, "highLighters", needed)
        .prices(shirtPurchaseCoinsText, "shirtPurchaseCoinsText", needed);
}

void shirtSelection::start() {
    engine::setCurrentInstance(this);
    loading = false;
    showCoins(coinsText);
    ownFirstOf(gameConstants::shirts);
    showBannerIfWanted();
}

void shirtSelection::update() {
    showCoins(coinsText);
}

int shirtSelection::ownership(int colour) const {
    if (colour < 0 || static_cast<size_t>(colour) >= gameConstants::shirts.size()) {
        return 0;
    }
    return storedInt(gameConstants::shirts[static_cast<size_t>(colour)]);
}

void shirtSelection::selectShirt(int shirtColor) {
    if (loading) {
        return;
    }
    if (shirtColor < 0 || shirtColor >= colourCount) {
        // The garage and the level dress the driver from this index: never store one outside.
        missing_.report(log(), gameObject().path() + ": no shirt colour " +
                                   std::to_string(shirtColor) + "; the choice is ignored");
        return;
    }
    buttonSound();
    GameManager& state = GameManager::Instance();
    if (shirtColor != state.shirtColor && magicPart) {
        magicPart->stop();
        magicPart->play();
    }
    state.shirtColor = shirtColor;
    if (shirtMesh) {
        shirtMesh->setMaterial(shirtColors[static_cast<size_t>(shirtColor)]);
    }
    checkHighlighter(shirtColor);
    rightCounter = shirtColor;
    activeCurrentPrice(shirtColor);
}

void shirtSelection::checkHighlighter(int num) {
    showOnly(highLighters, num);
}

void shirtSelection::activeCurrentPrice(int Number) {
    showPriceTag(shirtPurchaseCoinsText, Number, ownership(rightCounter) == 1);
}

void shirtSelection::LockFunc() {
    setShown(lockImage, ownership(rightCounter) != 2);
}

int shirtSelection::convertTextToInt(int textNumber) {
    return priceFromLabel(shirtPurchaseCoinsText, textNumber, log());
}

void shirtSelection::showWarnings() {
    warnOrConfirm(convertTextToInt(rightCounter), successMsg, failedMsg);
}

void shirtSelection::purchase() {
    buttonSound();
    if (rightCounter < 0 || rightCounter >= colourCount ||
        !payAndOwn(gameConstants::shirts[static_cast<size_t>(rightCounter)],
                   convertTextToInt(rightCounter))) {
        return;
    }
    activeCurrentPrice(rightCounter);
    showCoins(coinsText);
    setShown(lockImage, false);
    setShown(successMsg, false);
}

void shirtSelection::hideSuccessMsg() {
    setShown(successMsg, false);
}

void shirtSelection::hidefailedMsg() {
    setShown(failedMsg, false);
}

void shirtSelection::hideHoverWarn() {
    setShown(internetMsg, false);
}

void shirtSelection::ShowRewardedAd1() {
    showRewardedVideo(
        *this, [this] { Reward1(); }, [this] { Fail1(); });
}

void shirtSelection::Reward1() {
    gameConstants::updateCurrency(100);
    setShown(failedMsg, false);
}

void shirtSelection::Fail1() {
    setShown(internetMsg, true);
}

void shirtSelection::LoadLevel() {
    if (loading) {
        return;
    }
    loading = true;
    buttonSound();
    auto* animator =
        shirtMesh ? shirtMesh->gameObject().getComponentInParent<engine::Animator>() : nullptr;
    if (animator != nullptr) {
        animator->setTrigger("win");
    } else {
        missing_.report(log(), gameObject().path() + ": no animator on the shirt or above it");
    }
    invoke(&shirtSelection::waitForNextLevel, 1.0f);
}

void shirtSelection::waitForNextLevel() {
    gameConstants::loadNextLevel(scene().buildIndex());
}

void shirtSelection::goBack() {
    buttonSound();
    gameConstants::loadPreviousScene(scene().buildIndex());
}

}  // namespace game
