#include "game/missions/destroySelf.h"

namespace game {

void destroySelf::describe(engine::TypeBuilder<destroySelf>& type) {
    type.name("destroySelf").field("waitingTimeToHide", &destroySelf::waitingTimeToHide);
}

void destroySelf::onEnable() {
    // A component disabled and enabled again keeps its old delay running: one delay at a time.
    stopAllCoroutines();
    startCoroutine(destroyBody());
}

engine::Task destroySelf::destroyBody() {
    co_await engine::wait(waitingTimeToHide);
    scene().destroy(gameObject());
}

}  // namespace game
