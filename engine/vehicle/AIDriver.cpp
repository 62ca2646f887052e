#include "engine/vehicle/AIDriver.h"

#include <algorithm>
#include <cmath>

#include "engine/vehicle/VehicleController.h"

namespace engine {
namespace {

// Faster than this (km/h) the car slows down for turns sharper than sharpTurn degrees.
constexpr float turningSpeed = 30.0f;
constexpr float sharpTurn = 50.0f;
// Within this sideways distance (m) of the ball-to-goal line the car counts as lined up.
constexpr float lineTolerance = 1.0f;
// Aims closer to straight ahead than this (degrees) back up with the wheel turned to a side.
constexpr float straightAhead = 10.0f;
// Backing up ends once the car has turned this far (degrees).
constexpr float reverseSwing = 45.0f;

glm::vec3 flat(glm::vec3 vector) {
    vector.y = 0.0f;
    return vector;
}

void setInputs(VehicleController& car, float throttle, float brake, float steer, float reverse) {
    car.throttleInput = throttle;
    car.brakeInput = brake;
    car.steerInput = steer;
    car.reverseInput = reverse;
}

}  // namespace

void AIDriver::describe(TypeBuilder<AIDriver>& type) {
    type.name("AIDriver")
        .field("target", &AIDriver::target)
        .field("goal", &AIDriver::goal)
        .field("targetTag", &AIDriver::targetTag)
        .field("arriveDistance", &AIDriver::arriveDistance)
        .field("fullSteerAngle", &AIDriver::fullSteerAngle)
        .field("stuckSpeed", &AIDriver::stuckSpeed)
        .field("stuckTime", &AIDriver::stuckTime)
        .field("reverseTime", &AIDriver::reverseTime)
        .field("ballOffset", &AIDriver::ballOffset);
}

void AIDriver::fixedUpdate() {
    VehicleController* car = controller_.get();
    if (car == nullptr) {
        controller_ = getComponent<VehicleController>();
        car = controller_.get();
        if (car == nullptr) {
            return;
        }
    }
    const GameObject* aimed = currentTarget();
    if (!car->canControl || !car->engineRunning || aimed == nullptr ||
        !aimed->activeInHierarchy()) {
        // Nothing to do, or not allowed to: do not count the standstill as being stuck.
        stuckFor_ = 0.0f;
        reverseLeft_ = 0.0f;
        setInputs(*car, 0.0f, aimed == nullptr ? 1.0f : 0.0f, 0.0f, 0.0f);
        return;
    }
    const Transform& self = transform();
    const glm::vec3 toAim = flat(aimPoint(*aimed) - self.position());
    if (arriveDistance > 0.0f && glm::length(toAim) <= arriveDistance) {
        stuckFor_ = 0.0f;
        reverseLeft_ = 0.0f;
        setInputs(*car, 0.0f, 1.0f, 0.0f, 0.0f);
        return;
    }
    drive(*car, self, self.inverseTransformDirection(toAim), time().deltaTime);
}

float AIDriver::aimAngle(const glm::vec3& local) const {
    // Past tan(51.3 degrees) the angle is beyond sharpTurn and, when that is the wider one,
    // beyond fullSteerAngle: only its side counts (full lock, slowing for the turn, the side to
    // back up to), so the arc tangent is left out. A car circling its target is often there.
    constexpr float wide = 1.25f;
    if (local.x != 0.0f && std::abs(local.x) > wide * local.z &&
        std::max(fullSteerAngle, 1.0f) <= sharpTurn) {
        return local.x > 0.0f ? 90.0f : -90.0f;
    }
    return glm::degrees(std::atan2(local.x, local.z));
}

const GameObject* AIDriver::currentTarget() {
    const GameObject* aimed = target.get();
    if (targetTag.empty() || (aimed != nullptr && aimed->activeInHierarchy())) {
        return aimed;
    }
    // A look-up that found nothing is not repeated every step while nothing could change its
    // answer: with many cars and no player, that scan of the scene per car per step adds up.
    const uint64_t version = scene().lookupVersion();
    if (aimed == nullptr && missedVersion_ == version && missedTag_ == targetTag) {
        return nullptr;
    }
    target = scene().findWithTag(targetTag);
    aimed = target.get();
    missedVersion_ = version;
    missedTag_ = aimed == nullptr ? targetTag : std::string();
    return aimed;
}

void AIDriver::drive(VehicleController& car, const Transform& self, const glm::vec3& localAim,
                     float deltaTime) {
    if (reverseLeft_ > 0.0f) {
        reverseLeft_ -= deltaTime;
        // Enough of a swing: the next try goes past the obstacle instead of into it again.
        if (glm::dot(self.forward(), reverseFrom_) < std::cos(glm::radians(reverseSwing))) {
            reverseLeft_ = 0.0f;
        }
        setInputs(car, 0.0f, 0.0f, reverseSteer_, 1.0f);
        return;
    }
    const float angle = aimAngle(localAim);
    const float steer = std::clamp(angle / std::max(fullSteerAngle, 1.0f), -1.0f, 1.0f);
    const bool slowForTurn = std::abs(angle) > sharpTurn && car.speed > turningSpeed;
    setInputs(car, slowForTurn ? 0.0f : 1.0f, slowForTurn ? 0.5f : 0.0f, steer, 0.0f);
    watchForStuck(car, angle, deltaTime);
}

void AIDriver::watchForStuck(const VehicleController& car, float angle, float deltaTime) {
    stuckFor_ = car.speed < stuckSpeed ? stuckFor_ + deltaTime : 0.0f;
    if (stuckFor_ <= stuckTime) {
        return;
    }
    stuckFor_ = 0.0f;
    reverseLeft_ = reverseTime;
    // Backing up turns the other way: full lock against the aim swings the nose toward it. With
    // the aim dead ahead (and blocked), swing to alternate sides on each retry.
    retrySide_ = -retrySide_;
    const float side = std::abs(angle) > straightAhead ? (angle > 0.0f ? 1.0f : -1.0f) : retrySide_;
    reverseSteer_ = -side;
    reverseFrom_ = transform().forward();
}

glm::vec3 AIDriver::aimPoint(const GameObject& aimed) const {
    const GameObject* goalObject = goal.get();
    if (goalObject == nullptr) {
        return aimed.transform().position();
    }
    return ballAim(aimed.transform().position(), goalObject->transform().position());
}

glm::vec3 AIDriver::ballAim(const glm::vec3& ball, const glm::vec3& goalPosition) const {
    const glm::vec3 toGoal = flat(goalPosition - ball);
    if (glm::dot(toGoal, toGoal) < 1e-6f) {
        return ball;
    }
    const glm::vec3 direction = glm::normalize(toGoal);
    const glm::vec3 fromBall = flat(transform().position() - ball);
    const float behind = -glm::dot(fromBall, direction);
    const glm::vec3 side = glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), direction);
    const float sideOffset = glm::dot(fromBall, side);
    if (behind > 0.0f) {
        const float lateral = std::abs(sideOffset);
        // On the line behind the ball: drive through it toward the goal.
        if (lateral < lineTolerance) {
            return ball + direction * ballOffset;
        }
        // Off the line: aim at a point on it, nearer the ball as the car closes in on the line.
        return ball - direction * std::min(lateral * 1.5f, std::max(behind, ballOffset));
    }
    // On the goal side of the ball: go round it on the side the car is on.
    const float sideSign = sideOffset >= 0.0f ? 1.0f : -1.0f;
    return ball - direction * ballOffset + side * (sideSign * ballOffset * 1.5f);
}

}  // namespace engine
