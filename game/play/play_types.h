#pragma once

#include "engine/core/types.h"

namespace game {

// Registers the level play components for look-up by name.
void registerPlayTypes(engine::TypeRegistry& types);

}  // namespace game
