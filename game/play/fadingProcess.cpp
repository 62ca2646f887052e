/*
 * Fades a black overlay in, holds it and fades it out through a chain of short coroutines.
 * Enabling the component starts the chain: darken repeats until opaque, holdBlack waits, and clear
 * repeats until transparent and then disables the component. The two tranparancy fields carry the
 * alpha from step to step.
 */
#include "game/play/fadingProcess.h"

#include "engine/ui/Image.h"
#include "game/state/GameManager.h"

namespace game {

void fadingProcess::describe(engine::TypeBuilder<fadingProcess>& type) {
    type.name("fadingProcess")
        .field("tranparancy", &fadingProcess::tranparancy)
        .field("tranparancy1", &fadingProcess::tranparancy1)
        .field("oneF", &fadingProcess::oneF);
}

void fadingProcess::setAlpha(float value) {
    if (auto* image = getComponent<engine::Image>()) {
        image->color = engine::Color{0.0f, 0.0f, 0.0f, value};
    }
}

float fadingProcess::alpha() const {
    const auto* image = getComponent<engine::Image>();
    // Without an image the alpha reads 0, which darken would take as not yet black.
    return image != nullptr ? image->color.a : 0.0f;
}

// Runs on enabling and disabling, so a fade cut short leaves no darkness behind. It does not touch
// oneF.
void fadingProcess::reset() {
    tranparancy = 0.0f;
    tranparancy1 = 1.0f;
    setAlpha(0.0f);
    GameManager::Instance().FadeProcess = false;
}

void fadingProcess::onEnable() {
    reset();
    if (getComponent<engine::Image>() == nullptr) {
        // Without the overlay the darkening would never reach black, so the fade would never end.
        log().error("fadingProcess on \"" + gameObject().name() + "\": no Image to darken");
        return;
    }
    startCoroutine(darken());
}

void fadingProcess::onDisable() {
    reset();
}

engine::Task fadingProcess::darken() {
    co_await engine::wait(0.07f);
    // About ten steps of 0.07 s reach black, some 0.7 s in all.
    tranparancy += 0.1f;
    setAlpha(tranparancy);
    if (alpha() < 1.0f) {
        startCoroutine(darken());
    } else if (!oneF) {
        // A second darkening chain (re-enabled mid-fade) does not schedule a second clearing.
        oneF = true;
        startCoroutine(holdBlack());
    }
}

engine::Task fadingProcess::holdBlack() {
    co_await engine::wait(1.0f);
    startCoroutine(clear());
}

engine::Task fadingProcess::clear() {
    co_await engine::wait(0.15f);
    // About ten steps of 0.15 s clear the screen in 1.5 s.
    tranparancy1 -= 0.1f;
    setAlpha(tranparancy1);
    if (alpha() > 0.0f) {
        startCoroutine(clear());
        co_return;
    }
    GameManager& state = GameManager::Instance();
    if (!state.FadeProcess) {
        state.FadeProcess = true;
        tranparancy = 0.0f;
        tranparancy1 = 1.0f;
    }
    // Lowered so that the next fade can schedule its own clearing.
    oneF = false;
    setEnabled(false);
}

}  // namespace game
