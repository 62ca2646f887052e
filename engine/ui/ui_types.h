#pragma once

#include "engine/core/types.h"

namespace engine {

// Registers the UI components and assets for look-up by name.
void registerUiTypes(TypeRegistry& types);

}  // namespace engine
