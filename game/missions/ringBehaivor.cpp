/*
 * Keeps hold of a ring's rigid body and can let it drop after a delay; awake must have found the
 * body for release to have an effect.
 */
#include "game/missions/ringBehaivor.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/missions/mission_shared.h"

namespace game {

void ringBehaivor::describe(engine::TypeBuilder<ringBehaivor>& type) {
    type.name("ringBehaivor").field("rb", &ringBehaivor::rb);
}

void ringBehaivor::awake() {
    rb = gameObject().getComponent<engine::Rigidbody>();
}

void ringBehaivor::onTriggerEnter(engine::Collider& other) {
    // Only the test of who came in; nothing follows from it.
    static_cast<void>(bodyObjectOf(other).compareTag("Player"));
}

engine::Task ringBehaivor::release() {
    co_await engine::wait(2.0f);
    // Tested after the wait and not before, as the body may have gone during those 2 s.
    if (rb) {
        rb->setKinematic(false);
    }
}

}  // namespace game
