/*
 * Hands over from its own object to Target after a delay that starts in awake.
 */
#include "game/missions/activeStartAndFinish.h"

namespace game {

void activeStartAndFinish::describe(engine::TypeBuilder<activeStartAndFinish>& type) {
    type.name("activeStartAndFinish")
        .field("waitTime", &activeStartAndFinish::waitTime)
        .field("Target", &activeStartAndFinish::Target);
}

void activeStartAndFinish::awake() {
    startCoroutine(active());
}

engine::Task activeStartAndFinish::active() {
    co_await engine::wait(waitTime);
    if (Target) {
        Target->setActive(true);
    }
    // Comes last, once Target is on, because it switches off the object that runs this coroutine.
    gameObject().setActive(false);
}

}  // namespace game
