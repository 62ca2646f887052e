#pragma once

#include "engine/core/types.h"

namespace engine {

// Registers the UI components and assets for look-up by name, and the load-time check of
// button bindings.
void registerUiTypes(TypeRegistry& types);

}  // namespace engine
