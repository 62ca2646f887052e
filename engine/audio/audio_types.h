#pragma once

#include "engine/core/types.h"

namespace engine {

// Registers the audio components for look-up by name.
void registerAudioTypes(TypeRegistry& types);

}  // namespace engine
