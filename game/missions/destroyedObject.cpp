#include "game/missions/destroyedObject.h"

#include <limits>
#include <string>

#include "engine/physics/MeshCollider.h"
#include "game/level/level_tables.h"
#include "game/play/gameControler.h"
#include "game/state/GameManager.h"
#include "game/state/gameConstants.h"

namespace game {

void destroyedObject::describe(engine::TypeBuilder<destroyedObject>& type) {
    type.name("destroyedObject")
        .field("destroyTime", &destroyedObject::destroyTime)
        .field("once", &destroyedObject::once)
        .method("enable", &destroyedObject::enable)
        .method("destroyObject", &destroyedObject::destroyObject);
}

void destroyedObject::awake() {
    once = false;
    startCoroutine(enable());
    startCoroutine(destroyObject());
}

engine::Task destroyedObject::enable() {
    co_await engine::wait(checkDelay);
    checkForNextWave();
}

void destroyedObject::checkForNextWave() {
    gameControler* level = gameControler::Instance();
    if (level == nullptr) {
        throw engine::Error("destroyedObject on \"" + gameObject().path() +
                            "\": the scene has no level controller");
    }
    if (once || level->gameOver || level->gameWin) {
        return;
    }
    once = true;
    const int kills = GameManager::Instance().enemyCounter;
    log().debug("Enemy Counter = " + std::to_string(kills));
    if (kills == 0 || kills % killsPerWave != 0) {
        return;
    }
    // A stored value from outside: the lowest int reads as no level instead of wrapping around.
    const int stored = gameConstants::store().getInt(gameConstants::currentLevel);
    const int index = stored > std::numeric_limits<int>::min() ? stored - 1 : -1;
    // Outside the campaign the stored level may be unset (free mode played first): no waves then.
    if (!GameManager::Instance().carrierMode && !hasEntry(level->levelTargets, index)) {
        return;
    }
    const int target = tableEntry(level->levelTargets, index, "gameControler.levelTargets");
    // The level controller refuses a second request for the same count: it would bring its cars
    // twice.
    if (kills < target) {
        level->requestWave(kills);
    }
}

engine::Task destroyedObject::destroyObject() {
    co_await engine::wait(destroyTime);
    dropChildColliders();
    co_await engine::wait(removeDelay);
    scene().destroy(gameObject());
}

void destroyedObject::dropChildColliders() {
    for (engine::GameObject* child : gameObject().children()) {
        if (auto* collider = child->getComponent<engine::MeshCollider>()) {
            collider->setEnabled(false);
        }
    }
}

}  // namespace game
