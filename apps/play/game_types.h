#pragma once

#include "engine/core/app.h"
#include "engine/core/types.h"

namespace play {

// Names every component, asset and record type of the engine and the game, so scene files
// and scenarios can use them.
void registerAllTypes(engine::TypeRegistry& types);

// Names the game's animation-state hooks, so animators in scene files can carry them.
void registerAllStateHooks(engine::App& app);

}  // namespace play
