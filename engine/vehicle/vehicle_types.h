#pragma once

#include "engine/core/types.h"

namespace engine {

// Names VehicleController and AIDriver in the type registry.
void registerVehicleTypes(TypeRegistry& types);

}  // namespace engine
