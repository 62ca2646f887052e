/*
 * Shows the health of the player's car as an image's fill, using references resolved once at start
 * and read every frame.
 */
#include "game/combat/playerHealthBar.h"

#include "game/combat/carHealth.h"
#include "game/combat/combat_shared.h"
#include "game/play/gameControler.h"

namespace game {

void playerHealthBar::describe(engine::TypeBuilder<playerHealthBar>& type) {
    type.name("playerHealthBar")
        .field("healthBar", &playerHealthBar::healthBar)
        .field("healthScript", &playerHealthBar::healthScript);
}

void playerHealthBar::start() {
    healthBar = getComponent<engine::Image>();
    if (!healthBar) {
        throw engine::Error("playerHealthBar on \"" + gameObject().path() +
                            "\": no Image on the object");
    }
    // The level must already have its current car when this runs, because a missing car or record
    // throws. The record is looked up on the car's own object, not on its parents or children.
    engine::GameObject* car = levelControler("playerHealthBar").playerCar();
    healthScript = car != nullptr ? car->getComponent<carHealth>() : nullptr;
    if (!healthScript) {
        throw engine::Error("playerHealthBar on \"" + gameObject().path() +
                            "\": the player's current car has no carHealth");
    }
}

void playerHealthBar::update() {
    // Once the record is gone this test fails and the last fill stays.
    if (healthScript && healthBar) {
        healthBar->setFillAmount(healthScript->currentHealth / healthScript->maxHealth);
    }
}

}  // namespace game
