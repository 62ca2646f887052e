/*
 * Adds Animator, the one component type named here, to the given registry.
 */
#include "engine/anim/anim_types.h"

#include "engine/anim/Animator.h"

namespace engine {

void registerAnimTypes(TypeRegistry& types) {
    types.add<Animator>();
}

}  // namespace engine
