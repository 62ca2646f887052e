/*
 * Returns a camera and a gate to their rest positions when the component is disabled, so the next
 * showing begins from the same place.
 */
#include "game/missions/resetAnimation.h"

#include "engine/tween/Tweener.h"

namespace game {

void resetAnimation::describe(engine::TypeBuilder<resetAnimation>& type) {
    type.name("resetAnimation")
        .field("cam", &resetAnimation::cam)
        .field("gate", &resetAnimation::gate)
        .field("camPos", &resetAnimation::camPos)
        .field("gatePos", &resetAnimation::gatePos);
}

void resetAnimation::onDisable() {
    // Tweens are stopped before the positions are set; one still running would move the object off
    // its rest position again.
    for (engine::GameObject* animated : {cam.get(), gate.get()}) {
        if (animated != nullptr) {
            engine::tween::stopTweens(*animated);
        }
    }
    if (cam) {
        cam->transform().setLocalPosition(camPos);
    }
    if (gate) {
        gate->transform().setLocalPosition(gatePos);
    }
}

}  // namespace game
