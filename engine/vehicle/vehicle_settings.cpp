/*
 * Fills the table of handling presets in the constructor and hands out the selected one. current()
 * looks the index up on every call, so a change of behaviourPreset counts from the next call.
 */
#include "engine/vehicle/vehicle_settings.h"

namespace engine {
namespace {

// Braking, coasting and turn rate keep their VehiclePreset defaults, so the built-in presets
// differ in handling only by the three numbers passed here.
VehiclePreset preset(std::string name, float acceleration, float grip, float response) {
    VehiclePreset made;
    made.name = std::move(name);
    made.acceleration = acceleration;
    made.lateralGrip = grip;
    made.turnResponse = response;
    return made;
}

}  // namespace

void VehiclePreset::describe(TypeBuilder<VehiclePreset>& type) {
    type.name("VehiclePreset")
        .field("name", &VehiclePreset::name)
        .field("acceleration", &VehiclePreset::acceleration)
        .field("braking", &VehiclePreset::braking)
        .field("coasting", &VehiclePreset::coasting)
        .field("lateralGrip", &VehiclePreset::lateralGrip)
        .field("turnRate", &VehiclePreset::turnRate)
        .field("turnResponse", &VehiclePreset::turnResponse);
}

VehicleSettings::VehicleSettings(App& app)
    : presets{preset("normal", 8.0f, 30.0f, 12.0f), preset("normal", 8.0f, 30.0f, 12.0f),
              preset("loose", 7.0f, 8.0f, 8.0f), preset("ice", 5.0f, 1.5f, 3.0f)},
      app_(&app) {}

// The reference points into presets or at fallback_, so don't hold it across a change to the
// vector.
const VehiclePreset& VehicleSettings::current() {
    if (behaviourPreset >= 0 && behaviourPreset < static_cast<int>(presets.size())) {
        return presets[static_cast<size_t>(behaviourPreset)];
    }
    // A repeat of the last reported index logs nothing, so a bad index read every step does not
    // flood the log.
    if (reportedIndex_ != behaviourPreset) {
        reportedIndex_ = behaviourPreset;
        app_->log().error("VehicleSettings: no behaviour preset " +
                          std::to_string(behaviourPreset) + "; using preset 0");
    }
    return presets.empty() ? fallback_ : presets.front();
}

}  // namespace engine
