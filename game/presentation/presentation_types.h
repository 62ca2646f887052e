#pragma once

#include "engine/core/types.h"

namespace game {

// Registers the camera, input and visual helper components for look-up by name.
void registerPresentationTypes(engine::TypeRegistry& types);

}  // namespace game
