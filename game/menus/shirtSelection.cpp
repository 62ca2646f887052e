/*
 * Runs the shirt shop, where a press on a colour dresses the figure and a press on continue leaves
 * for the next scene. An accepted choice goes into GameManager and into the inherited
 * rightCounter, from which the buying steps of ShopScreen find the item's key and price. start
 * puts this screen into the slot that Instance reads. Once LoadLevel has set loading, further
 * choices are ignored while the delayed waitForNextLevel is due.
 */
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
    describeShop(type);
    type.name("shirtSelection")
        .field("shirtMesh", &T::shirtMesh)
        .field("shirtColors", &T::shirtColors)
        .field("magicPart", &T::magicPart)
        .field("highLighters", &T::highLighters)
        .field("shirtPurchaseCoinsText", &T::shirtPurchaseCoinsText)
        .field("loading", &T::loading)
        .method("selectShirt", &T::selectShirt)
        .method("LoadLevel", &T::LoadLevel)
        .method("goBack", &T::goBack)
        .method("waitForNextLevel", &T::waitForNextLevel)
        .method("checkHighlighter", &T::checkHighlighter);
}

shirtSelection* shirtSelection::Instance() {
    return engine::currentInstance<shirtSelection>();
}

void shirtSelection::awake() {
    // selectShirt indexes shirtColors with any value from 0 to 4, so five entries are asked for
    // here.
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
    // Only a change of colour plays the effect; stop comes first so that a change made during a
    // running effect starts it again.
    if (shirtColor != state.shirtColor && magicPart) {
        magicPart->stop();
        magicPart->play();
    }
    state.shirtColor = shirtColor;
    if (shirtMesh) {
        shirtMesh->setMaterial(shirtColors[static_cast<size_t>(shirtColor)]);
    }
    checkHighlighter(shirtColor);
    // activeCurrentPrice judges the lock by rightCounter, not by its argument, so the counter must
    // move first. Going from an owned shirt 0 to a locked shirt 3 in the other order would read
    // shirt 0 and leave the price of 3 hidden.
    rightCounter = shirtColor;
    activeCurrentPrice(shirtColor);
}

void shirtSelection::checkHighlighter(int num) {
    showOnly(highLighters, num);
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
        // The delayed call below is made either way, so a missing animator costs only the
        // animation.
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
