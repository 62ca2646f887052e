#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {
class GameObject;
}

namespace game {

// A parked (or retired) car is untagged, its first child hidden, its controller without control
// or engine, its body kinematic. Releasing undoes all four.
void parkCar(engine::GameObject& car);
void releaseCar(engine::GameObject& car);

// Control and engine of the car's vehicle controller, if it has one.
void setCarDrive(engine::GameObject& car, bool on);
// The car's body kinematic or dynamic, if it has one.
void setCarKinematic(engine::GameObject& car, bool kinematic);
// Zero linear and angular velocity of the car's body, if it has one.
void stopCarBody(engine::GameObject& car);
// Moves an object (and its body, if any) to a pose; the body keeps its velocity.
void placeObject(engine::GameObject& object, const glm::vec3& position, const glm::quat& rotation);

}  // namespace game
