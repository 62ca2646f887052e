#pragma once

#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/engine.h"

namespace game {

// Tilt steering from the accelerometer. At start the device's attitude is taken as the rest
// attitude; every frame the acceleration is expressed relative to it and one tilt becomes
// axisValue (forward tilt: 5 x the calibrated x; sideways: minus the calibrated y). Without
// sensor data (a zero reading) axisValue keeps its last value.
class calibrationInput : public engine::Behaviour<calibrationInput> {
public:
    enum class AxisOptions { ForwardAxis = 0, SidewaysAxis = 1 };

    struct AxisMapping {
        enum class MappingType {
            NamedAxis = 0,
            MousePositionX = 1,
            MousePositionY = 2,
            MousePositionZ = 3
        };

        static void describe(engine::TypeBuilder<AxisMapping>& type);

        MappingType type = MappingType::NamedAxis;
        std::string axisName;
    };

    static void describe(engine::TypeBuilder<calibrationInput>& type);

    static constexpr float forwardGain = 5.0f;

    void start() override;
    void update() override;

    // Takes the present attitude as the rest attitude.
    void calibrateAccelerometer();
    // A direction in device space rotated into the calibrated frame.
    glm::vec3 getAccelerometer(const glm::vec3& accelerator) const;

    // The rotation R⁻¹, where R turns (0, 0, -1) (device flat, screen up) into the rest reading.
    glm::mat4 calibrationMatrix{0.0f};
    glm::vec3 wantedDeadZone{0.0f};
    glm::vec3 _InputDir{0.0f};
    float axisValue = 0.0f;
    AxisMapping mapping;
    AxisOptions tiltAroundAxis = AxisOptions::ForwardAxis;
    float fullTiltAngle = 25.0f;
    float centreAngleOffset = 0.0f;
};

// The shortest rotation turning direction `from` into direction `to` (lengths do not matter);
// the identity when either is zero.
glm::quat fromToRotation(const glm::vec3& from, const glm::vec3& to);

}  // namespace game
