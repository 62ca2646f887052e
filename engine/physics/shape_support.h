#pragma once

// Shape helpers shared by the concrete colliders.

#include <algorithm>
#include <memory>

#include <btBulletDynamicsCommon.h>

#include <glm/glm.hpp>

namespace engine::physics_detail::shape_support {

// Degenerate sizes still make a valid (tiny) shape.
constexpr float smallest = 1e-3f;
constexpr float hullMargin = 0.01f;

inline float largest(const glm::vec3& scale) {
    return std::max({scale.x, scale.y, scale.z});
}

// A box of `size` at `scale`, with Bullet's rounding margin kept well inside thin boxes.
std::unique_ptr<btCollisionShape> boxShape(const glm::vec3& size, const glm::vec3& scale);

}  // namespace engine::physics_detail::shape_support
