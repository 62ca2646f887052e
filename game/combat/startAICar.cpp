/*
 * Launches a coroutine when the component starts; it suspends for waitTime and then ends without
 * touching any other object.
 */
#include "game/combat/startAICar.h"

namespace game {

void startAICar::describe(engine::TypeBuilder<startAICar>& type) {
    type.name("startAICar")
        .field("waitTime", &startAICar::waitTime)
        .method("waitToStart", &startAICar::waitToStart);
}

void startAICar::start() {
    startCoroutine(waitToStart());
}

engine::Task startAICar::waitToStart() {
    co_await engine::wait(waitTime);
}

}  // namespace game
