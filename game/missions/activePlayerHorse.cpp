/*
 * Takes driving control away from the horse at the start and gives it back after a delay, through
 * the canControl flag of its VehicleController.
 */
#include "game/missions/activePlayerHorse.h"

#include "engine/vehicle/VehicleController.h"

namespace game {

void activePlayerHorse::describe(engine::TypeBuilder<activePlayerHorse>& type) {
    type.name("activePlayerHorse").field("waitTime", &activePlayerHorse::waitTime);
}

void activePlayerHorse::awake() {
    hold(true);
    startCoroutine(startVehicle());
}

engine::Task activePlayerHorse::startVehicle() {
    // The two waits run in sequence: a waitTime of 2 lets go after 2.5 s.
    co_await engine::wait(fixedWait);
    co_await engine::wait(waitTime);
    hold(false);
}

void activePlayerHorse::hold(bool held) {
    if (auto* controller = gameObject().getComponent<engine::VehicleController>()) {
        controller->canControl = !held;
    }
}

}  // namespace game
