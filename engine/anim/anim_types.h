#pragma once

#include "engine/core/types.h"

namespace engine {

// Registers the animation components for look-up by name.
void registerAnimTypes(TypeRegistry& types);

}  // namespace engine
