/*
 * Passes the pickup to collectBoost when a collider whose car root is tagged "Player" enters; a
 * pickup that is already inactive ignores the contact.
 */
#include "game/combat/AddNosValue.h"

#include "game/combat/combat_shared.h"

namespace game {

void AddNosValue::describe(engine::TypeBuilder<AddNosValue>& type) {
    type.name("AddNosValue").field("nosvalue", &AddNosValue::nosvalue);
}

void AddNosValue::onTriggerEnter(engine::Collider& other) {
    if (gameObject().activeInHierarchy() && carRootOf(other).compareTag("Player")) {
        collectBoost(gameObject(), "AddNosValue");
    }
}

}  // namespace game
