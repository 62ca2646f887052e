/*
 * Turns the on-screen controls into inputs for one car on each update. The steering setting first
 * decides which controls are active, then the car is looked up, the wanted inputs are worked out
 * from the controls and the car's motion, and those that differ from the last ones written are
 * passed on. The remembered car and inputs carry over between updates, so they must change
 * together.
 */
#include "engine/vehicle/MobileDriveInput.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Canvas.h"
#include "engine/vehicle/VehicleController.h"
#include "engine/vehicle/vehicle_settings.h"

namespace engine {
namespace {

constexpr float rollingSpeed = 0.5f;  // m/s forward above which the brake button brakes

// An unset or vanished button counts as not pressed, so a layout may leave some out.
float heldValue(const Ref<DriveButton>& button) {
    const DriveButton* target = button.get();
    return target != nullptr && target->held() ? 1.0f : 0.0f;
}

}  // namespace

void MobileDriveInput::describe(TypeBuilder<MobileDriveInput>& type) {
    type.name("MobileDriveInput")
        .field("accelerateButton", &MobileDriveInput::accelerateButton)
        .field("brakeButton", &MobileDriveInput::brakeButton)
        .field("leftButton", &MobileDriveInput::leftButton)
        .field("rightButton", &MobileDriveInput::rightButton)
        .field("wheel", &MobileDriveInput::wheel)
        .field("tiltAxis", &MobileDriveInput::tiltAxis)
        .field("targetTag", &MobileDriveInput::targetTag);
}

VehicleController* MobileDriveInput::target() {
    VehicleController* car = target_.get();
    // The remembered car is kept while it stays active and tagged, which spares a scene look-up on
    // each update; losing either one starts a new search.
    if (car != nullptr && car->gameObject().activeInHierarchy() &&
        car->gameObject().compareTag(targetTag)) {
        return car;
    }
    target_ = nullptr;
    for (GameObject* object : scene().findAllWithTag(targetTag)) {
        if (auto* found = object->getComponent<VehicleController>()) {
            target_ = found;
            return found;
        }
    }
    return nullptr;
}

bool MobileDriveInput::shown() const {
    const auto* canvas = getComponent<Canvas>();
    return canvas == nullptr || canvas->shown();
}

MobileDriveInput::Inputs MobileDriveInput::wanted(const VehicleController& car,
                                                  MobileControl steering) {
    Inputs inputs;
    if (!shown()) {
        // All zeros: they differ from what was last written, so hiding the canvas lets go of
        // inputs that were held.
        return inputs;
    }
    inputs.throttle = heldValue(accelerateButton);
    // The brake stops a car rolling forward; once it stands, holding it backs up.
    const Rigidbody* body = car.body();
    // Signed speed along the nose, so sliding sideways or rolling back does not count as rolling
    // forward. A car without a body counts as standing.
    const float forward =
        body != nullptr ? glm::dot(body->velocity(), car.transform().forward()) : 0.0f;
    (forward > rollingSpeed ? inputs.brake : inputs.reverse) = heldValue(brakeButton);
    switch (steering) {
        case MobileControl::Buttons:
            // Both buttons held cancel out to 0.
            inputs.steer = heldValue(rightButton) - heldValue(leftButton);
            break;
        case MobileControl::SteeringWheel:
            inputs.steer = wheel ? wheel->value() : 0.0f;
            break;
        case MobileControl::Tilt:
            inputs.steer = std::clamp(app().require<Input>().axis(tiltAxis), -1.0f, 1.0f);
            break;
    }
    return inputs;
}

void MobileDriveInput::showSteeringControls(MobileControl type) {
    // Controls are switched only when the type changes. shownControl_ starts out empty, so the
    // first call goes through whatever the type is.
    if (shownControl_ == type) {
        return;
    }
    shownControl_ = type;
    const auto show = [](Component* control, bool shown) {
        if (control != nullptr) {
            control->gameObject().setActive(shown);
        }
    };
    show(leftButton.get(), type == MobileControl::Buttons);
    show(rightButton.get(), type == MobileControl::Buttons);
    show(wheel.get(), type == MobileControl::SteeringWheel);
}

void MobileDriveInput::update() {
    const MobileControl steering = app().service<VehicleSettings>().mobileControl;
    // Done before the car look-up, so the right controls show even while there is no car to feed.
    showSteeringControls(steering);
    VehicleController* car = target();
    if (car == nullptr) {
        return;
    }
    const Inputs inputs = wanted(*car, steering);
    // last_ describes the car written before; a different car gets all four inputs at once, even
    // those that did not change. written_ is only compared, never followed.
    const bool fresh = written_ != car;
    if (fresh || inputs.throttle != last_.throttle) {
        car->throttleInput = inputs.throttle;
    }
    if (fresh || inputs.brake != last_.brake) {
        car->brakeInput = inputs.brake;
    }
    if (fresh || inputs.reverse != last_.reverse) {
        car->reverseInput = inputs.reverse;
    }
    if (fresh || inputs.steer != last_.steer) {
        car->steerInput = inputs.steer;
    }
    written_ = car;
    last_ = inputs;
}

}  // namespace engine
