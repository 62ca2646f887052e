#pragma once

#include "engine/core/types.h"

namespace engine {

// The device module has no components; present so every module registers the same way.
void registerDeviceTypes(TypeRegistry& types);

}  // namespace engine
