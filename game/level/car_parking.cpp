/*
 * Switches cars in and out of play and moves objects without losing their motion. parkCar() and
 * releaseCar() combine the small setters with setInPlay(), while other code can call the setters
 * alone. The helpers skip a component the object lacks, so a car without a body or controller is
 * accepted.
 */
#include "game/level/car_parking.h"

#include "engine/core/engine.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/VehicleController.h"

namespace game {

void setCarDrive(engine::GameObject& car, bool on) {
    if (auto* controller = car.getComponent<engine::VehicleController>()) {
        controller->canControl = on;
        controller->engineRunning = on;
    }
}

void setCarKinematic(engine::GameObject& car, bool kinematic) {
    if (auto* body = car.getComponent<engine::Rigidbody>()) {
        body->setKinematic(kinematic);
    }
}

void stopCarBody(engine::GameObject& car) {
    if (auto* body = car.getComponent<engine::Rigidbody>()) {
        body->setVelocity(glm::vec3(0.0f));
        body->setAngularVelocity(glm::vec3(0.0f));
    }
}

namespace {

// The car's children and the colliders on its root, in or out of play together.
void setInPlay(engine::GameObject& car, bool inPlay) {
    // Only direct children are switched here; the root itself stays active, which is why its own
    // colliders need the second loop.
    for (engine::GameObject* child : car.children()) {
        child->setActive(inPlay);
    }
    for (engine::Collider* collider : car.getComponents<engine::Collider>()) {
        collider->setEnabled(inPlay);
    }
}

}  // namespace

void parkCar(engine::GameObject& car) {
    car.setTag("Untagged");
    setInPlay(car, false);
    setCarDrive(car, false);
    setCarKinematic(car, true);
}

void releaseCar(engine::GameObject& car) {
    car.setTag("Enemy");
    setInPlay(car, true);
    // The children and root colliders are back before the body turns dynamic, and control and
    // engine come last, so the car drives only once it is complete.
    setCarKinematic(car, false);
    setCarDrive(car, true);
}

void placeObject(engine::GameObject& object, const glm::vec3& position, const glm::quat& rotation) {
    object.transform().setPositionAndRotation(position, rotation);
    if (auto* body = object.getComponent<engine::Rigidbody>()) {
        // Both velocities are read before place() and written back after it, so the motion
        // survives whatever place() does to them.
        const glm::vec3 velocity = body->velocity();
        const glm::vec3 spin = body->angularVelocity();
        body->place(position, rotation);
        body->setVelocity(velocity);
        body->setAngularVelocity(spin);
    }
}

}  // namespace game
