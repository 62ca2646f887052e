/*
 * Parents objects tagged "Player" to this one while they stay in its trigger, and detaches them on
 * exit.
 */
#include "game/presentation/makeChild.h"

#include "engine/physics/Collider.h"

namespace game {

void makeChild::describe(engine::TypeBuilder<makeChild>& type) {
    type.name("makeChild");
}

void makeChild::onTriggerStay(engine::Collider& other) {
    engine::GameObject& rider = other.gameObject();
    // Stay events repeat, so the parent test skips a rider that is already attached.
    if (rider.compareTag("Player") && rider.parent() != &gameObject()) {
        rider.setParent(&gameObject(), true);
    }
}

void makeChild::onTriggerExit(engine::Collider& other) {
    engine::GameObject& rider = other.gameObject();
    if (rider.compareTag("Player")) {
        rider.setParent(nullptr, true);
    }
}

}  // namespace game
