#pragma once

#include "apps/play/game_types.h"
#include "engine/core/types.h"

namespace fuzzing {

// Every type the game registers, made once for the whole fuzzing run.
inline const engine::TypeRegistry& allTypes() {
    static const engine::TypeRegistry registry = [] {
        engine::TypeRegistry made;
        play::registerAllTypes(made);
        return made;
    }();
    return registry;
}

}  // namespace fuzzing
