/*
 * Stores a respawn pose in the shared GameManager when the player's car enters. The flag, position
 * and rotation are overwritten together, so the pose always comes from a single checkpoint.
 */
#include "game/combat/checkPoint.h"

#include "engine/physics/Collider.h"
#include "game/state/GameManager.h"

namespace game {

void checkPoint::describe(engine::TypeBuilder<checkPoint>& type) {
    type.name("checkPoint");
}

void checkPoint::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag("Player")) {
        return;
    }
    GameManager& state = GameManager::Instance();
    state.checkPointHit = true;
    state.monsterTruckRespawnPos = transform().position();
    state.monsterTruckRespawnRot = transform().eulerAngles();
}

}  // namespace game
