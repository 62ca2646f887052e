/*
 * Builds a box shape from `size` and the object's scale, remembering the size used so that a later
 * edit is noticed.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/physics/shape_support.h"

namespace engine {

using namespace physics_detail::shape_support;

void BoxCollider::describe(TypeBuilder<BoxCollider>& type) {
    type.name("BoxCollider").field("size", &BoxCollider::size);
    describeCommon(type);
}

std::unique_ptr<btCollisionShape> BoxCollider::makeShape(const glm::vec3& scale) {
    builtSize_ = size;
    return boxShape(size, scale);
}

}  // namespace engine
