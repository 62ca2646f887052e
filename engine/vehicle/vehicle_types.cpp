#include "engine/vehicle/vehicle_types.h"

#include "engine/vehicle/AIDriver.h"
#include "engine/vehicle/VehicleController.h"

namespace engine {

void registerVehicleTypes(TypeRegistry& types) {
    types.add<VehicleController>();
    types.add<AIDriver>();
}

}  // namespace engine
