/*
 * Starts an image fade, then sends one message when the same duration has passed. Without an Image
 * the message is still sent.
 */
#include "game/combat/indicatorFade.h"

#include "engine/ui/Image.h"

namespace game {

void indicatorFade::describe(engine::TypeBuilder<indicatorFade>& type) {
    type.name("indicatorFade")
        .field("duration", &indicatorFade::duration)
        .field("method", &indicatorFade::method);
}

void indicatorFade::start() {
    if (auto* image = getComponent<engine::Image>()) {
        image->crossFadeAlpha(0.0f, duration, false);
    }
}

void indicatorFade::update() {
    if (done_) {
        return;
    }
    elapsed_ += time().deltaTime;
    // With 0.6 s and frames of 0.25 s, the total reaches 0.75 on the third frame and the message
    // goes out then.
    if (elapsed_ >= duration) {
        done_ = true;
        gameObject().sendMessage(method);
    }
}

}  // namespace game
