#include "game/missions/nextEnemy.h"

#include "engine/tween/Tweener.h"

namespace game {

void nextEnemy::describe(engine::TypeBuilder<nextEnemy>& type) {
    type.name("nextEnemy").field("nextObject", &nextEnemy::nextObject);
}

void nextEnemy::onDisable() {
    // Going off because the object is being destroyed (or the scene unloaded) hands nothing on.
    if (nextObject && !gameObject().destroyQueued() && !nextObject->destroyQueued()) {
        nextObject->setActive(true);
    }
}

}  // namespace game
