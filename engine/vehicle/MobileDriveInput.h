#pragma once

#include <optional>
#include <string>

#include "engine/core/engine.h"
#include "engine/vehicle/DriveButton.h"
#include "engine/vehicle/SteeringWheel.h"
#include "engine/vehicle/vehicle_settings.h"

namespace engine {

class VehicleController;

// The phone's driving controls: feeds the car tagged `targetTag` (the first active one with a
// vehicle controller) from the on-screen buttons and the steering type of VehicleSettings:
// accelerate and brake buttons always (brake held at a standstill or rolling back backs up);
// steering from the left and right buttons (Buttons), the
// on-screen wheel (SteeringWheel) or the named input axis `tiltAxis` (Tilt, -1..1). While a
// Canvas on this object is hidden nothing counts as pressed. Only the steering controls of the
// chosen type show: the left and right buttons for Buttons, the wheel for SteeringWheel, neither
// for Tilt. An input is written to the car only when its value changes, so other drivers (a
// keyboard, a test) keep what they set meanwhile.
class MobileDriveInput : public Behaviour<MobileDriveInput> {
public:
    static void describe(TypeBuilder<MobileDriveInput>& type);

    Ref<DriveButton> accelerateButton;
    Ref<DriveButton> brakeButton;
    Ref<DriveButton> leftButton;
    Ref<DriveButton> rightButton;
    Ref<SteeringWheel> wheel;
    std::string tiltAxis = "tilt";
    std::string targetTag = "Player";

    void update() override;

    // The car being fed, or null.
    VehicleController* target();

private:
    struct Inputs {
        float throttle = 0.0f;
        float brake = 0.0f;
        float reverse = 0.0f;
        float steer = 0.0f;
    };
    Inputs wanted(const VehicleController& car, MobileControl steering);
    bool shown() const;
    void showSteeringControls(MobileControl type);

    std::optional<MobileControl> shownControl_;
    Ref<VehicleController> target_;
    const void* written_ = nullptr;
    Inputs last_;
};

}  // namespace engine
