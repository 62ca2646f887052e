/*
 * Switches one referenced object on after a delay that starts in awake; a Target that is empty
 * once the wait ends is passed over.
 */
#include "game/missions/activeObject.h"

namespace game {

void activeObject::describe(engine::TypeBuilder<activeObject>& type) {
    type.name("activeObject")
        .field("waitTime", &activeObject::waitTime)
        .field("Target", &activeObject::Target);
}

void activeObject::awake() {
    startCoroutine(active());
}

engine::Task activeObject::active() {
    co_await engine::wait(waitTime);
    if (Target) {
        Target->setActive(true);
    }
}

}  // namespace game
