/*
 * Switches its object off after a delay.
 */
#include "game/missions/hideSelf.h"

namespace game {

void hideSelf::describe(engine::TypeBuilder<hideSelf>& type) {
    type.name("hideSelf").field("waitingTimeToHide", &hideSelf::waitingTimeToHide);
}

void hideSelf::onEnable() {
    // Without this, a delay left from an earlier enabling could hide the object too soon.
    stopAllCoroutines();
    startCoroutine(destroyBody());
}

engine::Task hideSelf::destroyBody() {
    co_await engine::wait(waitingTimeToHide);
    gameObject().setActive(false);
}

}  // namespace game
