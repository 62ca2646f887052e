/*
 * Builds Bullet's sphere and records the radius used, so that shapeChanged can notice a later edit
 * to the field.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

#include "engine/physics/bullet_math.h"
#include "engine/physics/shape_support.h"

namespace engine {

using namespace physics_detail::shape_support;

void SphereCollider::describe(TypeBuilder<SphereCollider>& type) {
    type.name("SphereCollider").field("radius", &SphereCollider::radius);
    describeCommon(type);
}

std::unique_ptr<btCollisionShape> SphereCollider::makeShape(const glm::vec3& scale) {
    builtRadius_ = radius;
    // A radius of zero still yields a sphere of size `smallest`.
    return std::make_unique<btSphereShape>(std::max(std::abs(radius) * largest(scale), smallest));
}

}  // namespace engine
