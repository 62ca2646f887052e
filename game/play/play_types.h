#pragma once

#include "engine/core/types.h"

// Registers the level play components for look-up by name.
void registerPlayTypes(engine::TypeRegistry& types);
