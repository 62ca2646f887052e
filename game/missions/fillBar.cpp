/*
 * Animates an image's fill amount from barValue, which enabling and disabling both reset to 0.
 */
#include "game/missions/fillBar.h"

namespace game {

void fillBar::describe(engine::TypeBuilder<fillBar>& type) {
    type.name("fillBar")
        .field("barFillAmount", &fillBar::barFillAmount)
        .field("barValue", &fillBar::barValue)
        .field("startLoading", &fillBar::startLoading)
        .field("bar", &fillBar::bar);
}

void fillBar::awake() {
    bar = gameObject().getComponent<engine::Image>();
}

void fillBar::onEnable() {
    barValue = 0.0f;
    startLoading = true;
}

void fillBar::onDisable() {
    startLoading = false;
    barValue = 0.0f;
}

void fillBar::update() {
    if (startLoading && barValue < barFillAmount) {
        // Adding the frame time makes the speed independent of the frame rate: at 0.02 s a frame,
        // a full bar takes about 50 frames.
        barValue += time().deltaTime;
    }
    if (bar) {
        bar->setFillAmount(barValue);
    }
}

}  // namespace game
