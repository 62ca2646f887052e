/*
 * Retags a stretch of scenery the first time something tagged "Player" enters the trigger. The
 * once flag is shared between awake, which clears it, and the trigger handler, which sets it.
 */
#include "game/missions/checkColliderForTag.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/missions/mission_shared.h"

namespace game {

void checkColliderForTag::describe(engine::TypeBuilder<checkColliderForTag>& type) {
    type.name("checkColliderForTag")
        .field("terrain", &checkColliderForTag::terrain)
        .field("road", &checkColliderForTag::road)
        .field("once", &checkColliderForTag::once);
}

void checkColliderForTag::awake() {
    once = false;
}

void checkColliderForTag::onTriggerEnter(engine::Collider& other) {
    if (once || !tagged(other, "Player")) {
        return;
    }
    once = true;
    if (terrain) {
        terrain->setTag("Scene");
    }
    // Only the children are retagged; the road object itself keeps its tag.
    if (road) {
        for (engine::GameObject* piece : road->children()) {
            piece->setTag("Scene");
        }
    }
}

}  // namespace game
