#include "game/combat/spikeshandler.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleController.h"
#include "game/combat/carHealth.h"
#include "game/combat/combat_shared.h"
#include "game/level/car_parking.h"
#include "game/play/gameControler.h"

namespace game {

namespace {

constexpr const char* self = "spikeshandler";

// The car of a live part tagged `tag`, or null.
engine::VehicleController* liveCar(const engine::Collider& other, std::string_view tag) {
    const engine::GameObject& part = other.gameObject();
    const carHealth* health = healthOf(part);
    if (!part.compareTag(tag) || health == nullptr || !health->alive()) {
        return nullptr;
    }
    return controllerOf(part);
}

// Stops the car's travel on the spot: reported speed and body velocity go to zero. Its spin is
// left alone on purpose, so a car caught mid-turn keeps turning where it stands.
void stopDead(engine::GameObject& car) {
    if (auto* controller = car.getComponent<engine::VehicleController>()) {
        controller->speed = 0.0f;
    }
    if (auto* body = car.getComponent<engine::Rigidbody>()) {
        body->setVelocity(glm::vec3(0.0f));
    }
}

}  // namespace

void spikeshandler::describe(engine::TypeBuilder<spikeshandler>& type) {
    type.name("spikeshandler");
}

void spikeshandler::onTriggerEnter(engine::Collider& other) {
    if (engine::VehicleController* car = liveCar(other, "Player")) {
        healthOf(other.gameObject())->currentHealth = 0.0f;
        stopPlayerCar(car->gameObject());
    }
}

void spikeshandler::onTriggerStay(engine::Collider& other) {
    if (engine::VehicleController* car = liveCar(other, "Enemy")) {
        stopAICar(car->gameObject());
    }
}

void spikeshandler::stopPlayerCar(engine::GameObject& playerCar) {
    setCarDrive(playerCar, false);
    stopDead(playerCar);
    gameControler* level = levelInPlay(log(), self);
    // A loss already under way is not started again.
    if (level == nullptr || level->gameWin || level->gameOver) {
        return;
    }
    level->gameOver = true;
    if (engine::GameObject* car = level->playerCar()) {
        spawnDeathEffect(*level, *car);
    }
    level->setGameOver();
    log().debug("PlayerGame Over");
}

void spikeshandler::stopAICar(engine::GameObject& AICar) {
    if (auto* health = AICar.getComponent<carHealth>()) {
        health->currentHealth = 0.0f;
    }
    engine::VehicleController* car = controllerOf(AICar);
    if (gameControler* level = levelInPlay(log(), self)) {
        retireEnemyCar(*level, car != nullptr ? car->gameObject() : AICar);
    }
    stopDead(AICar);
}

}  // namespace game
