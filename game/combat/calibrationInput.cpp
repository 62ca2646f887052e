/*
 * Turns accelerometer readings into one steering value. Calibration stores the inverse of the
 * rotation from flat to the rest attitude; each update applies it to the new reading, picks one
 * component and may publish it as a named input axis. start() calibrates once, and
 * calibrateAccelerometer can be called again to take a new rest attitude.
 */
#include "game/combat/calibrationInput.h"

#include <cmath>

#include "engine/input/Input.h"

namespace game {

namespace {

constexpr float tiny = 1e-12f;

// Any unit direction at right angles to `direction`.
glm::vec3 perpendicular(const glm::vec3& direction) {
    // The helper axis must not be nearly parallel to the direction, or the cross product shrinks
    // toward zero and cannot be normalised. For (1, 0, 0) the y axis is taken, which gives (0, 0,
    // 1).
    const glm::vec3 axis = std::abs(direction.x) < 0.9f ? glm::vec3(1, 0, 0) : glm::vec3(0, 1, 0);
    return glm::normalize(glm::cross(direction, axis));
}

}  // namespace

glm::quat fromToRotation(const glm::vec3& from, const glm::vec3& to) {
    if (glm::dot(from, from) < tiny || glm::dot(to, to) < tiny) {
        return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    }
    const glm::vec3 a = glm::normalize(from);
    const glm::vec3 b = glm::normalize(to);
    const float cosine = glm::dot(a, b);
    // For opposite directions both parts of the formula below go to zero, so a half turn about any
    // perpendicular axis is used instead.
    if (cosine < -0.999999f) {
        return glm::angleAxis(glm::pi<float>(), perpendicular(a));
    }
    // Half-way quaternion: (1 + cos, a x b), normalised.
    return glm::normalize(glm::quat(1.0f + cosine, glm::cross(a, b)));
}

void calibrationInput::AxisMapping::describe(engine::TypeBuilder<AxisMapping>& type) {
    type.name("AxisMapping")
        .field("type", &AxisMapping::type)
        .field("axisName", &AxisMapping::axisName);
}

void calibrationInput::describe(engine::TypeBuilder<calibrationInput>& type) {
    type.name("calibrationInput")
        .field("wantedDeadZone", &calibrationInput::wantedDeadZone)
        .field("_InputDir", &calibrationInput::_InputDir)
        .field("axisValue", &calibrationInput::axisValue)
        .field("mapping", &calibrationInput::mapping)
        .field("tiltAroundAxis", &calibrationInput::tiltAroundAxis)
        .field("fullTiltAngle", &calibrationInput::fullTiltAngle)
        .field("centreAngleOffset", &calibrationInput::centreAngleOffset)
        .method("calibrateAccelerometer", &calibrationInput::calibrateAccelerometer);
}

void calibrationInput::start() {
    calibrateAccelerometer();
}

void calibrationInput::calibrateAccelerometer() {
    wantedDeadZone = app().require<engine::Input>().acceleration();
    // With a rest reading of (0, -0.6, -0.8), the inverse turns that same reading back to (0, 0,
    // -1), so both tilts start at 0 however the device is held. A zero reading gives the identity,
    // and later readings pass through unrotated.
    const glm::quat rest = fromToRotation(glm::vec3(0.0f, 0.0f, -1.0f), wantedDeadZone);
    calibrationMatrix = glm::mat4_cast(glm::inverse(rest));
}

// The length of the reading is kept. Before the first calibration the matrix is all zeros, and so
// is the result.
glm::vec3 calibrationInput::getAccelerometer(const glm::vec3& accelerator) const {
    return glm::vec3(calibrationMatrix * glm::vec4(accelerator, 0.0f));
}

void calibrationInput::update() {
    const glm::vec3 reading = app().require<engine::Input>().acceleration();
    _InputDir = getAccelerometer(reading);
    // This also skips the publishing below, but _InputDir has already become zero.
    if (reading == glm::vec3(0.0f)) {
        return;
    }
    switch (tiltAroundAxis) {
        case AxisOptions::ForwardAxis:
            // A calibrated x of 0.2 gives 1.0 and 0.5 gives 2.5: nothing here limits the value to
            // 1.
            axisValue = forwardGain * _InputDir.x;
            break;
        case AxisOptions::SidewaysAxis:
            axisValue = -_InputDir.y;
            break;
    }
    // Published as a named input axis: the car's tilt steering reads it from there.
    if (mapping.type == AxisMapping::MappingType::NamedAxis && !mapping.axisName.empty()) {
        app().require<engine::Input>().setAxis(mapping.axisName, axisValue);
    }
}

}  // namespace game
