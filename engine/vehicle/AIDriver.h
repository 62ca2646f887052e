#pragma once

#include <string>

#include "engine/core/engine.h"

namespace engine {

class VehicleController;

// Drives the VehicleController on its object toward `target` every physics step, by setting
// the controller's inputs only (so the controller's control and engine switches still rule).
// With a `goal`, the target is a ball: the car lines up behind it and pushes it toward the goal.
// When the car stays slower than `stuckSpeed` for `stuckTime` seconds while trying to drive, it
// backs up with the wheel turned, swinging its nose toward the aim (to alternate sides when the
// aim is dead ahead), for `reverseTime` seconds or until it has turned 45 degrees, and tries
// again. Without a target (or with an inactive one) it brakes. With a `targetTag`, a missing or
// inactive target is replaced by the first active object of that tag (cars made from templates
// find the player's car this way).
class AIDriver : public Behaviour<AIDriver> {
public:
    static void describe(TypeBuilder<AIDriver>& type);

    Ref<GameObject> target;
    Ref<GameObject> goal;
    std::string targetTag;
    float arriveDistance = 0.0f;   // brake within this distance of the target; 0 rams it
    float fullSteerAngle = 30.0f;  // degrees off the aim that give full steering
    float stuckSpeed = 3.0f;       // km/h
    float stuckTime = 1.5f;        // seconds
    float reverseTime = 1.2f;      // seconds
    float ballOffset = 3.0f;       // how far behind the ball the car lines up

    bool reversing() const { return reverseLeft_ > 0.0f; }

    void fixedUpdate() override;

private:
    const GameObject* currentTarget();
    glm::vec3 aimPoint(const GameObject& aimed) const;
    glm::vec3 ballAim(const glm::vec3& ball, const glm::vec3& goalPosition) const;
    // Degrees from the nose to the aim, given in the car's axes; positive to the right.
    float aimAngle(const glm::vec3& local) const;
    void drive(VehicleController& car, const Transform& self, const glm::vec3& localAim,
               float deltaTime);
    void watchForStuck(const VehicleController& car, float angle, float deltaTime);

    Ref<VehicleController> controller_;
    // The scene's look-up version and tag of the last tag look-up that found nothing.
    uint64_t missedVersion_ = 0;
    std::string missedTag_;
    float stuckFor_ = 0.0f;
    float reverseLeft_ = 0.0f;
    float retrySide_ = -1.0f;
    float reverseSteer_ = 0.0f;
    glm::vec3 reverseFrom_{0.0f, 0.0f, 1.0f};
};

}  // namespace engine
