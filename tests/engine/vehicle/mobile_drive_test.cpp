/*
 * Drives a physical car through on-screen controls and checks the inputs that reach its
 * VehicleController. The fixture builds ground, car and controls, and runs one frame before a test
 * begins. Tests then hold buttons, turn the wheel or set the tilt axis, and step at least one
 * frame before reading the car, because the controls are carried over to it during the frame.
 * Which control steers comes from the shared VehicleSettings, changed through steering().
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Canvas.h"
#include "engine/vehicle/MobileDriveInput.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/vehicle_settings.h"
#include "tests/support/test_app.h"

namespace {

using engine::GameObject;
using engine::MobileControl;
using engine::VehicleController;

// The controls canvas with its four held buttons and a wheel, and a car tagged "Player".
class MobileDriveTest : public testing_support::AppTest {
protected:
    MobileDriveTest() {
        // 50 frames make one second in these tests.
        frameStep = 0.02f;
        GameObject& ground = make("Ground");
        // The box is 1 high and centred at -0.5, so its top lies at y = 0. The car's box, centred
        // at 0.55, starts 0.05 above it.
        ground.transform().setPosition({0.0f, -0.5f, 0.0f});
        ground.addComponent<engine::BoxCollider>().size = {300.0f, 1.0f, 300.0f};
        GameObject& root = make("Car");
        // No line here hands the car to the input component; the tag is what marks it as the
        // player's.
        root.setTag("Player");
        root.transform().setPosition({0.0f, 0.55f, 0.0f});
        root.addComponent<engine::Rigidbody>().mass = 1000.0f;
        root.addComponent<engine::BoxCollider>().size = {2.0f, 1.0f, 4.0f};
        car = &root.addComponent<VehicleController>();
        GameObject& controls = make("controls");
        canvas = &controls.addComponent<engine::Canvas>();
        input = &controls.addComponent<engine::MobileDriveInput>();
        input->accelerateButton =
            &make("accelerate", &controls).addComponent<engine::DriveButton>();
        input->brakeButton = &make("brake", &controls).addComponent<engine::DriveButton>();
        input->leftButton = &make("left", &controls).addComponent<engine::DriveButton>();
        input->rightButton = &make("right", &controls).addComponent<engine::DriveButton>();
        input->wheel = &make("wheel").addComponent<engine::SteeringWheel>();
        frames(1);
    }

    // Takes effect at the next frame, so callers step one before they check.
    void steering(MobileControl type) {
        app.service<engine::VehicleSettings>().mobileControl = type;
    }
    engine::DriveButton& accelerate() { return *input->accelerateButton; }
    engine::DriveButton& brake() { return *input->brakeButton; }

    VehicleController* car = nullptr;
    engine::Canvas* canvas = nullptr;
    engine::MobileDriveInput* input = nullptr;
};

TEST_F(MobileDriveTest, HeldButtonsDriveAndEachSteeringTypeSteers) {
    accelerate().onPointerDown({});
    // Stays held through the whole test, so the wheel's -0.5 further down shows that the buttons
    // no longer steer.
    input->rightButton->press();
    frames(1);
    EXPECT_EQ(car->throttleInput, 1.0f);
    EXPECT_EQ(car->steerInput, 1.0f);
    seconds(1.0f);
    EXPECT_GT(car->speed, 10.0f) << "the car really drives";

    steering(MobileControl::SteeringWheel);
    input->wheel->turnTo(-0.5f);
    frames(1);
    EXPECT_EQ(car->steerInput, -0.5f) << "the wheel, not the right button";
    input->wheel->letGo();
    // 25 frames are enough for the wheel to return to exactly 0, not just near it.
    seconds(0.5f);
    EXPECT_EQ(car->steerInput, 0.0f) << "let go, the wheel turns back";

    steering(MobileControl::Tilt);
    app.require<engine::Input>().setAxis("tilt", 3.0f);
    frames(1);
    EXPECT_EQ(car->steerInput, 1.0f) << "the tilt axis, clamped";

    accelerate().onPointerUp({});
    frames(1);
    EXPECT_EQ(car->throttleInput, 0.0f);
}

TEST_F(MobileDriveTest, OnlyTheChosenTypesSteeringControlsShow) {
    struct Case {
        MobileControl type;
        bool buttons;
        bool wheel;
    };
    // Buttons comes last, so the two buttons, hidden by the cases before, have to appear again.
    for (const Case& shown :
         {Case{MobileControl::SteeringWheel, false, true}, Case{MobileControl::Tilt, false, false},
          Case{MobileControl::Buttons, true, false}}) {
        steering(shown.type);
        frames(1);
        SCOPED_TRACE(static_cast<int>(shown.type));
        EXPECT_EQ(input->leftButton->gameObject().activeSelf(), shown.buttons);
        EXPECT_EQ(input->rightButton->gameObject().activeSelf(), shown.buttons);
        EXPECT_EQ(input->wheel->gameObject().activeSelf(), shown.wheel);
        EXPECT_TRUE(accelerate().gameObject().activeSelf()) << "the pedals always show";
    }
}

TEST_F(MobileDriveTest, BrakeStopsThenBacksUp) {
    accelerate().press();
    // Gets the car moving forward first; the brake button brakes only while there is speed to
    // lose.
    seconds(2.0f);
    accelerate().release();
    brake().press();
    frames(1);
    EXPECT_EQ(car->brakeInput, 1.0f);
    EXPECT_EQ(car->reverseInput, 0.0f);
    // The button is still held. Once the car has stopped, the same press changes from brake to
    // reverse.
    seconds(3.0f);
    EXPECT_EQ(car->brakeInput, 0.0f);
    EXPECT_EQ(car->reverseInput, 1.0f);
    // The dot product is the signed speed along the car's nose, so below -1 means it is really
    // rolling backwards.
    EXPECT_LT(glm::dot(car->body()->velocity(), car->transform().forward()), -1.0f);
}

// Hidden controls press nothing; untouched controls leave what another driver set.
TEST_F(MobileDriveTest, HiddenControlsPressNothingAndUntouchedOnesLeaveOtherDrivers) {
    // Stands for a value set by some other driver. It survives three frames with no control
    // touched, and a press then replaces it.
    car->throttleInput = 0.7f;
    frames(3);
    EXPECT_EQ(car->throttleInput, 0.7f);
    accelerate().press();
    frames(1);
    EXPECT_EQ(car->throttleInput, 1.0f);
    // The accelerate button is still held, but hiding the canvas ends its press: the throttle
    // falls to 0 and does not return to 0.7.
    canvas->setEnabled(false);
    frames(1);
    EXPECT_EQ(car->throttleInput, 0.0f);
}

}  // namespace
