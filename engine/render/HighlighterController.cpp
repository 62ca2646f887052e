/*
 * Holds the outline state of one object and works out the colour to draw from it. Switching on
 * writes the state immediately, while the three ways of switching off share one callback queued
 * for the end of the frame. The controller is listed with OutlineHighlighter from onEnable to
 * onDisable.
 */
#include "engine/render/HighlighterController.h"

#include <cmath>
#include <numbers>

#include "engine/render/OutlineHighlighter.h"

namespace engine {
namespace {

Color mix(const Color& from, const Color& to, float amount) {
    return {from.r + (to.r - from.r) * amount, from.g + (to.g - from.g) * amount,
            from.b + (to.b - from.b) * amount, from.a + (to.a - from.a) * amount};
}

}  // namespace

void HighlighterController::onEnable() {
    app().service<OutlineHighlighter>().track(*this);
}

void HighlighterController::onDisable() {
    if (OutlineHighlighter* highlighter = app().findService<OutlineHighlighter>()) {
        highlighter->untrack(*this);
    }
}

void HighlighterController::constantOn(Color color) {
    constant_ = true;
    constantColor_ = color;
    ++constantGeneration_;
}

void HighlighterController::flashingOn(Color start, Color end, float frequency, float delay) {
    flashing_ = true;
    flashingStart_ = start;
    flashingEnd_ = end;
    flashingFrequency_ = frequency;
    flashingDelay_ = delay;
    // Calling again while already flashing restarts both the delay and the phase.
    flashingSince_ = time().time;
    ++flashingGeneration_;
}

void HighlighterController::constantOff() {
    switchOffAtFrameEnd(ConstantPart);
}

void HighlighterController::flashingOff() {
    switchOffAtFrameEnd(FlashingPart);
}

void HighlighterController::off() {
    switchOffAtFrameEnd(ConstantPart | FlashingPart);
}

void HighlighterController::switchOffAtFrameEnd(unsigned parts) {
    // The component may be destroyed before the callback runs, so the callback holds a Ref and
    // checks it instead of capturing this.
    Ref<HighlighterController> self(this);
    const uint64_t constantSeen = constantGeneration_;
    const uint64_t flashingSeen = flashingGeneration_;
    scene().atEndOfFrame([self, parts, constantSeen, flashingSeen] {
        HighlighterController* controller = self.get();
        if (controller == nullptr) {
            return;
        }
        // If constantOn ran after the request, the counter has moved on, say from 3 to 4, and the
        // outline stays. Each part is compared separately, so off() may clear one and leave the
        // other.
        if ((parts & ConstantPart) != 0 && controller->constantGeneration_ == constantSeen) {
            controller->constant_ = false;
        }
        if ((parts & FlashingPart) != 0 && controller->flashingGeneration_ == flashingSeen) {
            controller->flashing_ = false;
        }
    });
}

Color HighlighterController::flashingColorNow() const {
    const double since = time().time - flashingSince_ - flashingDelay_;
    // A frequency of zero or less never leaves the start colour.
    if (since <= 0.0 || flashingFrequency_ <= 0.0f) {
        return flashingStart_;
    }
    // Smooth ping-pong: the start colour at each whole period, the end colour half-way.
    const double phase = since * flashingFrequency_;
    // At 2 flashes a second, 0.125 s past the delay gives phase 0.25 and amount 0.5, an even mix;
    // 0.25 s gives phase 0.5 and amount 1.
    const float amount = static_cast<float>(0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * phase));
    return mix(flashingStart_, flashingEnd_, amount);
}

std::optional<Color> HighlighterController::currentColor() const {
    if (flashing_) {
        return flashingColorNow();
    }
    if (constant_) {
        return constantColor_;
    }
    return std::nullopt;
}

}  // namespace engine
