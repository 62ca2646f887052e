#pragma once

#include "engine/core/types.h"

namespace game {

// Registers the menu and selection screens for look-up by name.
void registerMenuTypes(engine::TypeRegistry& types);

}  // namespace game
