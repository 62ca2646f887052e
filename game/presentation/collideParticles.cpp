/*
 * Deactivates the object's first child when a collider tagged "fence" leaves the trigger. start()
 * climbs to the topmost ancestor and takes the vehicle controller from there, so this object may
 * sit at any depth.
 */
#include "game/presentation/collideParticles.h"

#include "engine/physics/Collider.h"

namespace game {

void collideParticles::describe(engine::TypeBuilder<collideParticles>& type) {
    type.name("collideParticles").field("carScript", &collideParticles::carScript);
}

void collideParticles::start() {
    engine::GameObject* root = &gameObject();
    while (root->parent() != nullptr) {
        root = root->parent();
    }
    carScript = root->getComponent<engine::VehicleController>();
}

void collideParticles::onTriggerExit(engine::Collider& other) {
    // front() needs at least one child, hence the count test.
    if (other.gameObject().compareTag("fence") && gameObject().childCount() > 0) {
        gameObject().children().front()->setActive(false);
    }
}

}  // namespace game
