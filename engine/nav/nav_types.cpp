/*
 * Makes the two navigation component types known to the registry it is given.
 */
#include "engine/nav/nav_types.h"

#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"

namespace engine {

void registerNavTypes(TypeRegistry& types) {
    types.add<NavMeshSurface>();
    types.add<NavMeshAgent>();
}

}  // namespace engine
