/*
 * Shows a car's remaining health as an image's fill: awake finds the image and the nearest health
 * record at or above it, and update copies the ratio across.
 */
#include "game/combat/enemyHealthBar.h"

#include "game/combat/carHealth.h"
#include "game/combat/combat_shared.h"

namespace game {

void enemyHealthBar::describe(engine::TypeBuilder<enemyHealthBar>& type) {
    type.name("enemyHealthBar")
        .field("healthBar", &enemyHealthBar::healthBar)
        .field("healthScript", &enemyHealthBar::healthScript);
}

void enemyHealthBar::awake() {
    healthBar = getComponent<engine::Image>();
    healthScript = healthOf(gameObject());
    if (!healthBar || !healthScript) {
        throw engine::Error("enemyHealthBar on \"" + gameObject().path() +
                            "\": needs an Image on the object and a carHealth on it or above it");
    }
}

void enemyHealthBar::update() {
    // Both references are tested every frame because either target may be gone. A health of 25 out
    // of 100 gives a fill of 0.25.
    if (healthScript && healthBar) {
        healthBar->setFillAmount(healthScript->currentHealth / healthScript->maxHealth);
    }
}

}  // namespace game
