#pragma once

#include <string>
#include <vector>

#include "engine/core/engine.h"

namespace engine {

// How the player steers on a phone: touch-screen buttons, an on-screen wheel, or tilt.
enum class MobileControl { Buttons = 1, SteeringWheel = 2, Tilt = 3 };

// How cars handle. Rates are in metres per second squared unless stated.
struct VehiclePreset {
    static void describe(TypeBuilder<VehiclePreset>& type);

    std::string name;
    float acceleration = 8.0f;   // at full throttle, up to the top speed
    float braking = 16.0f;       // at full brake
    float coasting = 0.8f;       // rolling resistance without drive
    float lateralGrip = 30.0f;   // sideways slip removed per second; low values slide
    float turnRate = 100.0f;     // degrees per second at full steer, from walking pace up
    float turnResponse = 12.0f;  // radians per second squared toward the wanted turn rate
};

// The handling shared by every car of the run (an App service, made on first use and kept for
// the run; cars hold on to it, so do not replace it while cars are enabled): the game selects a
// preset by index, and the steering type. Presets 0 and 1 grip normally, 2 is loose, 3 is ice.
class VehicleSettings {
public:
    explicit VehicleSettings(App& app);

    int behaviourPreset = 1;
    MobileControl mobileControl = MobileControl::Buttons;
    std::vector<VehiclePreset> presets;

    // The selected preset. An index outside the table uses preset 0 (and says so once per index
    // in the log); an empty table uses the defaults of VehiclePreset.
    const VehiclePreset& current();

private:
    App* app_;
    int reportedIndex_ = -1;
    VehiclePreset fallback_;
};

}  // namespace engine
