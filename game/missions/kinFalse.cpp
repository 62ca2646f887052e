/*
 * Turns a player collision into a delayed release of the prop: the body stops being kinematic,
 * then destroySelf is enabled and starts its own countdown.
 */
#include "game/missions/kinFalse.h"

namespace game {

void kinFalse::describe(engine::TypeBuilder<kinFalse>& type) {
    type.name("kinFalse")
        .field("rb", &kinFalse::rb)
        .field("dest", &kinFalse::dest)
        .field("kinFalseTime", &kinFalse::kinFalseTime);
}

void kinFalse::awake() {
    rb = gameObject().getComponent<engine::Rigidbody>();
    dest = gameObject().getComponent<destroySelf>();
    // Checked when the object wakes, so a wrongly built prop fails at once and not at the first
    // hit.
    if (!rb || !dest) {
        throw engine::Error("level build: kinFalse on \"" + gameObject().path() +
                            "\" needs a Rigidbody and a destroySelf on its object");
    }
}

void kinFalse::onCollisionEnter(const engine::Collision& collision) {
    if (collision.gameObject != nullptr && collision.gameObject->compareTag("Player")) {
        startCoroutine(release());
    }
}

engine::Task kinFalse::release() {
    co_await engine::wait(kinFalseTime);
    // Both references are tested again, as the wait gives time for either component to go.
    if (rb) {
        rb->setKinematic(false);
    }
    if (dest) {
        dest->setEnabled(true);
    }
}

}  // namespace game
