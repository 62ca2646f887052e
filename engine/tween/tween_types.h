#pragma once

#include "engine/core/types.h"

namespace engine {

// The tween module has no components; present so every module registers the same way.
void registerTweenTypes(TypeRegistry& types);

}  // namespace engine
