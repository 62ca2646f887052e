#pragma once

#include "engine/core/types.h"

namespace game {

// Registers the service components (ad service, leaderboard, analytics) for look-up by name.
void registerServiceTypes(engine::TypeRegistry& types);

}  // namespace game
