#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {
class GameObject;
}

namespace game {

// A parked car is out of play until released: untagged, every child switched off (its body, its
// health bar and its part volumes, so nothing can touch, hurt or count it), the colliders on its
// root disabled, its controller without control or engine, its body kinematic. Releasing undoes
// all of it; an enemy car's children are all shown while it plays.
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
