/*
 * Turns a collision into one call of hurtByHazard. The object that was hit must lead to both a
 * vehicle controller and a carHealth, the car must be tagged "Player" or "Enemy", and a level must
 * be in play; otherwise the contact costs nothing.
 */
#include "game/combat/barrierDamage.h"

#include "engine/physics/Collider.h"
#include "engine/vehicle/VehicleController.h"
#include "game/combat/carHealth.h"
#include "game/combat/combat_shared.h"
#include "game/play/gameControler.h"

namespace game {

namespace {

constexpr const char* self = "barrierDamage";

}  // namespace

void barrierDamage::describe(engine::TypeBuilder<barrierDamage>& type) {
    type.name("barrierDamage");
}

void barrierDamage::onCollisionEnter(const engine::Collision& collision) {
    if (collision.gameObject == nullptr) {
        return;
    }
    engine::VehicleController* car = controllerOf(*collision.gameObject);
    carHealth* health = healthOf(*collision.gameObject);
    if (car == nullptr || health == nullptr) {
        return;
    }
    // The tag is read from the object that holds the controller, which need not be the object the
    // collision reports.
    engine::GameObject& carObject = car->gameObject();
    const bool player = carObject.compareTag("Player");
    if (!player && !carObject.compareTag("Enemy")) {
        return;
    }
    if (gameControler* level = levelInPlay(log(), self)) {
        hurtByHazard(*level, *health, player, &carObject);
    }
}

}  // namespace game
