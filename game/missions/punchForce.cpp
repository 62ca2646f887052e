/*
 * Shoves the player's body away when it collides with a punching part. Forward is taken from this
 * object if it is tagged "punch" or has no parent, otherwise from the parent, so the push follows
 * the way the part faces and not the point of contact.
 */
#include "game/missions/punchForce.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace game {

void punchForce::describe(engine::TypeBuilder<punchForce>& type) {
    type.name("punchForce");
}

void punchForce::onCollisionEnter(const engine::Collision& collision) {
    if (collision.gameObject == nullptr || !collision.gameObject->compareTag("Player")) {
        return;
    }
    log().debug("playerDetected");
    const engine::GameObject* pusher =
        gameObject().compareTag("punch") || gameObject().parent() == nullptr
            ? &gameObject()
            : gameObject().parent();
    const glm::vec3 direction = pusher->transform().forward();
    // The collision may name no body; the search then goes from the object that was hit up through
    // its parents.
    engine::Rigidbody* body = collision.rigidbody != nullptr
                                  ? collision.rigidbody
                                  : collision.gameObject->getComponentInParent<engine::Rigidbody>();
    if (body != nullptr) {
        body->addForce(direction * (forceFactor * forceScale), engine::ForceMode::Force);
    }
}

}  // namespace game
