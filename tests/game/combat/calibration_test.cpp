/*
 * Feeds accelerometer vectors to calibrationInput and checks that tilt is measured against the
 * attitude held when the component started. calibrateAt sets the resting reading and runs the
 * first frame; the tests then change the reading, run another frame and compare axisValue or the
 * corrected vector. Where several rest attitudes are tried, each component is destroyed before the
 * next is made.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "game/combat/calibrationInput.h"
#include "tests/support/test_app.h"

using namespace game;

namespace {

using Axis = calibrationInput::AxisOptions;

class CalibrationTest : public testing_support::AppTest {
protected:
    // The reading must be set before the component gets its first frame, because that is the
    // attitude it calibrates to.
    calibrationInput& calibrateAt(const glm::vec3& rest) {
        input().setAcceleration(rest);
        auto& tilt = make("tilt").addComponent<calibrationInput>();
        frames(1);
        return tilt;
    }

    engine::Input& input() { return app.require<engine::Input>(); }

    static void expectNear(const glm::vec3& actual, const glm::vec3& expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-5f);
        EXPECT_NEAR(actual.y, expected.y, 1e-5f);
        EXPECT_NEAR(actual.z, expected.z, 1e-5f);
    }
};

// Rest attitudes: flat, tilted toward the driver, upright, upside down (the opposite direction).
const glm::vec3 restAttitudes[] = {{0, 0, -1}, {0, -0.6f, -0.8f}, {0.3f, -0.9f, 0.1f}, {0, 0, 1}};

TEST_F(CalibrationTest, DeviceHeldAsAtCalibrationReadsFlatAndSteersStraight) {
    for (const glm::vec3& rest : restAttitudes) {
        SCOPED_TRACE(testing::Message() << rest.x << " " << rest.y << " " << rest.z);
        for (Axis axis : {Axis::ForwardAxis, Axis::SidewaysAxis}) {
            calibrationInput& tilt = calibrateAt(rest);
            tilt.tiltAroundAxis = axis;
            frames(1);
            // Calibration turns the vector but keeps its length: the rest (0.3, -0.9, 0.1) must
            // read as (0, 0, -0.954).
            expectNear(tilt._InputDir, glm::normalize(glm::vec3(0, 0, -1)) * glm::length(rest));
            EXPECT_NEAR(tilt.axisValue, 0.0f, 1e-5f);
            scene().destroy(tilt.gameObject());
        }
    }
}

TEST_F(CalibrationTest, TiltRelativeToTheRestAttitudeDrivesTheAxis) {
    struct Case {
        Axis axis;
        glm::vec3 calibrated;
        float value;
    };
    // Completes a unit vector: with 0.2 on another axis, z is about -0.98.
    const float z2 = -std::sqrt(1.0f - 0.04f);
    const float z3 = -std::sqrt(1.0f - 0.09f);
    // A tilt of 0.2 must already give the full 1 on ForwardAxis, while 0.3 gives -0.3 on
    // SidewaysAxis.
    for (const Case& c : {Case{Axis::ForwardAxis, {0.2f, 0, z2}, 1.0f},
                          Case{Axis::SidewaysAxis, {0, 0.3f, z3}, -0.3f}}) {
        for (const glm::vec3& rest : restAttitudes) {
            calibrationInput& tilt = calibrateAt(rest);
            tilt.tiltAroundAxis = c.axis;
            // This rotation carries flat to the rest attitude, so applying it to the wanted
            // calibrated vector gives the raw reading a device held that way would report.
            const glm::quat attitude = fromToRotation({0, 0, -1}, rest);
            input().setAcceleration(attitude * c.calibrated);
            frames(1);
            EXPECT_NEAR(tilt.axisValue, c.value, 1e-5f);
            expectNear(tilt.getAccelerometer(attitude * c.calibrated), c.calibrated);
            scene().destroy(tilt.gameObject());
        }
    }
}

TEST_F(CalibrationTest, WithoutSensorDataTheAxisKeepsItsValue) {
    // A zero vector stands for no sensor data, here from the very start.
    calibrationInput& silent = calibrateAt({0, 0, 0});
    frames(2);
    EXPECT_EQ(silent.axisValue, 0.0f);

    calibrationInput& tilt = calibrateAt({0, 0, -1});
    input().setAcceleration({0.1f, 0, -0.99f});
    frames(1);
    const float steered = tilt.axisValue;
    // Losing the data after steering must keep the last value, not return the axis to zero.
    input().setAcceleration({0, 0, 0});
    frames(1);
    EXPECT_EQ(tilt.axisValue, steered);
}

}  // namespace
