/*
 * Adds the body component and four collider types to the caller's registry, one templated call
 * each.
 */
#include "engine/physics/physics_types.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace engine {

void registerPhysicsTypes(TypeRegistry& types) {
    types.add<Rigidbody>();
    // Collider itself gets no entry here; a new shape type needs its own line.
    types.add<BoxCollider>();
    types.add<SphereCollider>();
    types.add<CapsuleCollider>();
    types.add<MeshCollider>();
}

}  // namespace engine
