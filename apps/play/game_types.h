#pragma once

#include "engine/core/types.h"

namespace play {

// Names every component, asset and record type of the engine and the game, so scene files
// and scenarios can use them.
void registerAllTypes(engine::TypeRegistry& types);

}  // namespace play
