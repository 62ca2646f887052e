/*
 * Builds an upright capsule from radius and height, remembering both so that a later edit is
 * noticed.
 */
#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

#include "engine/physics/bullet_math.h"
#include "engine/physics/shape_support.h"

namespace engine {

using namespace physics_detail::shape_support;

void CapsuleCollider::describe(TypeBuilder<CapsuleCollider>& type) {
    type.name("CapsuleCollider")
        .field("radius", &CapsuleCollider::radius)
        .field("height", &CapsuleCollider::height);
    describeCommon(type);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::makeShape(const glm::vec3& scale) {
    builtRadius_ = radius;
    builtHeight_ = height;
    const float round = std::max(std::abs(radius) * std::max(scale.x, scale.z), smallest);
    // Bullet wants only the length between the cap centres: radius 0.5 and height 2 at scale 1
    // leave 1. A height below the diameter gives 0, a sphere.
    const float straight = std::max(std::abs(height) * scale.y - 2.0f * round, 0.0f);
    return std::make_unique<btCapsuleShape>(round, straight);
}

}  // namespace engine
