#pragma once

#include "engine/core/engine.h"
#include "engine/vehicle/vehicle_settings.h"

namespace engine {

class Rigidbody;
class VehicleSettings;
struct VehiclePreset;

// How the player steers this car on a phone; the input layer reads it, the drive model does not.

// The arcade drive of a car: velocity changes on the car's Rigidbody (same object), applied each
// physics step while the car stands on something. Throttle drives toward `maxSpeed` and holds it;
// reverse (reverseInput, or a negative throttle) backs up to `maxReverseSpeed`; brake stops;
// without drive the car coasts, slowed only by rolling resistance. Steering turns at a rate that
// grows with speed up to walking pace; sideways slip is removed by the preset's grip, so low grip
// slides. Handling comes from the shared VehicleSettings preset. With `canControl` off every
// input is ignored; with `engineRunning` off throttle and reverse are. The car's colliders get no
// contact friction while the controller is enabled: the grip model replaces it.
class VehicleController : public Behaviour<VehicleController> {
public:
    static void describe(TypeBuilder<VehicleController>& type);

    bool canControl = true;
    bool engineRunning = true;
    float maxSpeed = 100.0f;        // km/h
    float maxReverseSpeed = 25.0f;  // km/h
    // |body velocity| in km/h, written every physics step; the game may overwrite it between.
    float speed = 0.0f;
    float throttleInput = 0.0f;  // 0..1; below 0 backs up
    float brakeInput = 0.0f;     // 0..1
    float steerInput = 0.0f;     // -1 (left) .. 1 (right)
    float reverseInput = 0.0f;   // 0..1

    // Standing on something during the last physics step, right side up.
    bool grounded() const { return grounded_; }
    Rigidbody* body() const { return body_.get(); }

    void onEnable() override;
    void onDisable() override;
    void fixedUpdate() override;

private:
    Rigidbody* findBody();
    // Change of forward speed (m/s) over one step for the current inputs.
    float forwardChange(float forwardSpeed, const VehiclePreset& preset, float deltaTime) const;
    // Change of turn rate (rad/s) over one step.
    float turnChange(float forwardSpeed, float turnRate, const VehiclePreset& preset,
                     float deltaTime) const;

    Ref<Rigidbody> body_;
    VehicleSettings* settings_ = nullptr;
    bool grounded_ = false;
    bool missingReported_ = false;
};

}  // namespace engine
