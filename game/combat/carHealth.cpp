/*
 * Sets a car's health to its configured maximum at start, replacing whatever currentHealth held,
 * and adds to the shared enemyCounter when a record is destroyed with its object still tagged
 * "Enemy".
 */
#include "game/combat/carHealth.h"

#include "game/state/GameManager.h"

namespace game {

void carHealth::describe(engine::TypeBuilder<carHealth>& type) {
    type.name("carHealth")
        .field("maxHealth", &carHealth::maxHealth)
        .field("currentHealth", &carHealth::currentHealth)
        .field("Replacement", &carHealth::Replacement);
}

void carHealth::start() {
    currentHealth = maxHealth;
}

void carHealth::onDestroy() {
    if (gameObject().compareTag("Enemy")) {
        GameManager::Instance().enemyCounter += 1;
    }
}

}  // namespace game
