#pragma once

#include "engine/core/types.h"

namespace engine {

// Registers the rendering components and assets for look-up by name.
void registerRenderTypes(TypeRegistry& types);

}  // namespace engine
