/*
 * Drives a car by changing its rigid body's velocity directly on each physics step, without
 * simulating wheels. A step reads the body's motion, leaves early unless the car is simulated,
 * touching ground and roughly upright, then applies one change along the nose and against sideways
 * sliding, and another to the spin about the car's up axis. Inputs are only read here, and clamped
 * on use, so other components may set them at any time. The settings must be fetched on enabling
 * before a step can use them.
 */
#include "engine/vehicle/VehicleController.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Rigidbody.h"
#include "engine/vehicle/vehicle_settings.h"

namespace engine {
namespace {

constexpr float kmhPerMetreSecond = 3.6f;
// Steering reaches its full rate from this forward speed (m/s) up.
constexpr float fullTurnSpeed = 4.0f;
// The sharpest turn (sideways acceleration, m/s^2) steering asks for at speed; grip above this
// holds the line, grip below it slides.
constexpr float cornering = 25.0f;
// Below this speed (m/s) the car may change direction.
constexpr float standstill = 0.5f;
// Smaller velocity changes are not applied, so a parked car can fall asleep.
constexpr float negligible = 1e-4f;

// Moves toward the target by at most step and never past it; step must not be negative.
float approach(float value, float target, float step) {
    return value < target ? std::min(value + step, target) : std::max(value - step, target);
}

}  // namespace

void VehicleController::describe(TypeBuilder<VehicleController>& type) {
    type.name("VehicleController")
        .field("canControl", &VehicleController::canControl)
        .field("engineRunning", &VehicleController::engineRunning)
        .field("maxSpeed", &VehicleController::maxSpeed)
        .field("maxReverseSpeed", &VehicleController::maxReverseSpeed)
        .field("speed", &VehicleController::speed)
        .field("throttleInput", &VehicleController::throttleInput)
        .field("brakeInput", &VehicleController::brakeInput)
        .field("steerInput", &VehicleController::steerInput)
        .field("reverseInput", &VehicleController::reverseInput);
}

void VehicleController::onEnable() {
    settings_ = &app().service<VehicleSettings>();
    findBody();
}

void VehicleController::onDisable() {
    if (Rigidbody* body = body_.get()) {
        body->overrideFriction(-1.0f);
    }
    // Taken again (with the friction override) when enabled again.
    body_ = nullptr;
    grounded_ = false;
}

Rigidbody* VehicleController::findBody() {
    // The friction override is made once, when the body is first taken, and not on each step.
    if (Rigidbody* body = body_.get()) {
        return body;
    }
    body_ = getComponent<Rigidbody>();
    if (Rigidbody* body = body_.get()) {
        body->overrideFriction(0.0f);
        return body;
    }
    // The search is repeated on each physics step while the body is missing, so the flag keeps the
    // log to one message.
    if (!missingReported_) {
        missingReported_ = true;
        log().error("VehicleController on '" + gameObject().path() +
                    "' needs a Rigidbody on the same object");
    }
    return nullptr;
}

void VehicleController::fixedUpdate() {
    Rigidbody* found = findBody();
    if (found == nullptr) {
        return;
    }
    Rigidbody& body = *found;
    const glm::vec3 velocity = body.velocity();
    // Set before the early exits, so the reading stays current in the air too. It is the length of
    // the whole velocity, falling and sliding included, and never negative.
    speed = glm::length(velocity) * kmhPerMetreSecond;
    grounded_ = false;
    // Parked (kinematic) and airborne cars stop here, before any look at the pose.
    if (!body.simulated() || body.kinematic() || !body.groundContact()) {
        return;
    }
    const glm::quat rotation = transform().rotation();
    const glm::vec3 up = rotation * glm::vec3(0.0f, 1.0f, 0.0f);
    // up.y is the cosine of the tilt, so a car leaning 60 degrees or more gets no drive, grip or
    // steering. Written as a negation, the test also stops on NaN.
    if (!(up.y > 0.5f)) {
        return;
    }
    grounded_ = true;
    const VehiclePreset& preset = settings_->current();
    const float deltaTime = time().deltaTime;
    const glm::vec3 forward = rotation * glm::vec3(0.0f, 0.0f, 1.0f);
    const glm::vec3 right = rotation * glm::vec3(1.0f, 0.0f, 0.0f);
    const float forwardSpeed = glm::dot(velocity, forward);
    const float sideSpeed = glm::dot(velocity, right);
    // The most sideways speed one step may take away. With lateralGrip 10 and a 0.02 s step that
    // is 0.2 m/s: a 3 m/s slide drops to 2.8, while a 0.1 m/s slide is removed entirely without
    // being reversed.
    const float grip = preset.lateralGrip * deltaTime;
    const glm::vec3 change = forward * forwardChange(forwardSpeed, preset, deltaTime) -
                             right * std::clamp(sideSpeed, -grip, grip);
    if (glm::dot(change, change) > negligible * negligible) {
        body.addForce(change, ForceMode::VelocityChange);
    }
    const float turn =
        turnChange(forwardSpeed, glm::dot(body.angularVelocity(), up), preset, deltaTime);
    if (std::abs(turn) > negligible) {
        body.addTorque(up * turn, ForceMode::VelocityChange);
    }
}

float VehicleController::forwardChange(float forwardSpeed, const VehiclePreset& preset,
                                       float deltaTime) const {
    const bool drive = canControl && engineRunning;
    const float throttle = drive ? std::clamp(throttleInput, 0.0f, 1.0f) : 0.0f;
    // A negative throttle also asks for reverse: throttleInput -0.4 with reverseInput 0 gives 0.4.
    const float reverse =
        drive ? std::clamp(std::max(reverseInput, -throttleInput), 0.0f, 1.0f) : 0.0f;
    // Braking needs control but not a running engine, so a car with its engine off can still be
    // stopped.
    const float brake = canControl ? std::clamp(brakeInput, 0.0f, 1.0f) : 0.0f;
    const float top = std::max(maxSpeed, 0.0f) / kmhPerMetreSecond;
    const float back = std::max(maxReverseSpeed, 0.0f) / kmhPerMetreSecond;
    // A target of 0 at the coasting rate is what remains when no pedal counts. The brake outranks
    // the throttle, and the throttle outranks reverse.
    float target = 0.0f;
    float rate = preset.coasting;
    if (brake > 0.0f) {
        rate = preset.braking * brake;
    } else if (throttle > 0.0f) {
        // Still rolling backward: the target stays 0 and the throttle acts as a brake until the
        // car is nearly standing. Reverse does the same for a car rolling forward.
        if (forwardSpeed < -standstill) {
            rate = preset.braking * throttle;
        } else {
            target = top;
            // Above the top speed (it was lowered): the engine holds back.
            rate = forwardSpeed > top ? preset.braking * 0.5f : preset.acceleration * throttle;
        }
    } else if (reverse > 0.0f) {
        if (forwardSpeed > standstill) {
            rate = preset.braking * reverse;
        } else {
            target = -back;
            rate = forwardSpeed < -back ? preset.braking * 0.5f : preset.acceleration * reverse;
        }
    }
    // Returns the difference in speed, not the new speed: from 10 m/s toward 0 at rate 8 over 0.02
    // s this is -0.16.
    return approach(forwardSpeed, target, rate * deltaTime) - forwardSpeed;
}

float VehicleController::turnChange(float forwardSpeed, float turnRate, const VehiclePreset& preset,
                                    float deltaTime) const {
    const float steer = canControl ? std::clamp(steerInput, -1.0f, 1.0f) : 0.0f;
    // Steering fades out with speed so that a standing car cannot spin on the spot: at 2 m/s the
    // pace is 0.5.
    const float pace = std::min(std::abs(forwardSpeed) / fullTurnSpeed, 1.0f);
    // Backing up turns the other way, as with real wheels.
    const float direction = forwardSpeed >= 0.0f ? 1.0f : -1.0f;
    // Sideways acceleration is speed times turn rate, so the limit tightens as the car gets
    // faster: at 20 m/s it is 25 / 20 = 1.25 radians per second. The floor of 1e-3 avoids dividing
    // by zero at a standstill.
    const float rate = std::min(glm::radians(preset.turnRate),
                                cornering / std::max(std::abs(forwardSpeed), 1e-3f));
    const float wanted = rate * steer * pace * direction;
    const float step = preset.turnResponse * deltaTime;
    // Works on the gap to the actual spin, so with the wheel centred it also damps a spin from a
    // collision, by at most step each time.
    return std::clamp(wanted - turnRate, -step, step);
}

}  // namespace engine
