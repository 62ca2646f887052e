/*
 * Adds the five vehicle behaviours to the registry it is given; a new vehicle behaviour needs its
 * own line here to be registered with them.
 */
#include "engine/vehicle/vehicle_types.h"

#include "engine/vehicle/AIDriver.h"
#include "engine/vehicle/DriveButton.h"
#include "engine/vehicle/MobileDriveInput.h"
#include "engine/vehicle/SteeringWheel.h"
#include "engine/vehicle/VehicleController.h"

namespace engine {

void registerVehicleTypes(TypeRegistry& types) {
    types.add<VehicleController>();
    types.add<AIDriver>();
    types.add<DriveButton>();
    types.add<SteeringWheel>();
    types.add<MobileDriveInput>();
}

}  // namespace engine
