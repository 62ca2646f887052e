/*
 * Asks the level controller for the car once, in start, and from then on update writes the car's
 * negated world yaw to the map, with pitch and roll held at zero.
 */
#include "game/presentation/rotateMap.h"

#include "game/play/gameControler.h"

namespace game {

void rotateMap::describe(engine::TypeBuilder<rotateMap>& type) {
    type.name("rotateMap").field("currnetCar", &rotateMap::currnetCar);
}

void rotateMap::start() {
    const gameControler* level = gameControler::Instance();
    currnetCar = level != nullptr ? level->playerCar() : nullptr;
    if (!currnetCar) {
        noCar_.warn(*this, "no player car to follow");
    }
}

void rotateMap::update() {
    if (const engine::GameObject* car = currnetCar.get()) {
        // A car heading of 90 degrees turns the map to -90.
        transform().setEulerAngles({0.0f, -car->transform().eulerAngles().y, 0.0f});
    }
}

}  // namespace game
