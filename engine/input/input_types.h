#pragma once

#include "engine/core/types.h"

namespace engine {

// The input module has no components; present so every module registers the same way.
void registerInputTypes(TypeRegistry& types);

}  // namespace engine
