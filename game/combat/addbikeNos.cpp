/*
 * Passes the pickup to collectBoost when a collider whose car root is tagged "Player" enters; an
 * inactive pickup does nothing.
 */
#include "game/combat/addbikeNos.h"

#include "game/combat/combat_shared.h"

namespace game {

void addbikeNos::describe(engine::TypeBuilder<addbikeNos>& type) {
    type.name("addbikeNos").field("nosvalue", &addbikeNos::nosvalue);
}

void addbikeNos::onTriggerEnter(engine::Collider& other) {
    if (gameObject().activeInHierarchy() && carRootOf(other).compareTag("Player")) {
        collectBoost(gameObject(), "addbikeNos");
    }
}

}  // namespace game
