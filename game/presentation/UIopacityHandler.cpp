/*
 * Blinks an image through two cooperating parts: the blink() coroutine flips fade, and update()
 * reads it to choose the target alpha. start() overwrites fade, fadingTime and fadingObject, so
 * values set for them beforehand do not last.
 */
#include "game/presentation/UIopacityHandler.h"

namespace game {

void UIopacityHandler::describe(engine::TypeBuilder<UIopacityHandler>& type) {
    type.name("UIopacityHandler")
        .field("fadingTime", &UIopacityHandler::fadingTime)
        .field("fadingObject", &UIopacityHandler::fadingObject)
        .field("fade", &UIopacityHandler::fade)
        .field("fadingValue", &UIopacityHandler::fadingValue);
}

void UIopacityHandler::start() {
    fade = false;
    fadingTime = 1.0f;
    fadingObject = getComponent<engine::Image>();
    startCoroutine(blink());
}

engine::Task UIopacityHandler::blink() {
    // The first second runs with fade false, so blinking begins toward fadingValue, not full
    // opacity.
    while (true) {
        co_await engine::wait(1.0f);
        fade = true;
        co_await engine::wait(1.0f);
        fade = false;
    }
}

void UIopacityHandler::update() {
    engine::Image* image = fadingObject.get();
    if (image == nullptr) {
        noImage_.warn(*this, "no Image to blink");
        return;
    }
    // With fadingTime set to 1 by start(), the requested fade lasts 0.5 s.
    image->crossFadeAlpha(fade ? 1.0f : fadingValue, fadingTime * 0.5f, false);
}

}  // namespace game
