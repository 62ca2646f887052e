#pragma once

#include "engine/core/types.h"

namespace engine {

// Names Rigidbody and the colliders in the type registry (scene files, the inspector).
void registerPhysicsTypes(TypeRegistry& types);

}  // namespace engine
