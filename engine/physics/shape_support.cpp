/*
 * Builds Bullet boxes from a full size and a scale.
 */
#include "engine/physics/shape_support.h"

#include "engine/physics/bullet_math.h"

namespace engine::physics_detail::shape_support {

namespace {
constexpr float boxMargin = 0.04f;
}  // namespace

std::unique_ptr<btCollisionShape> boxShape(const glm::vec3& size, const glm::vec3& scale) {
    const glm::vec3 half = glm::max(glm::abs(size) * scale * 0.5f, glm::vec3(smallest));
    auto box = std::make_unique<btBoxShape>(toBullet(half));
    // A box 0.02 thick has a half extent of 0.01, so its margin drops from 0.04 to 0.005.
    box->setMargin(std::min(boxMargin, 0.5f * std::min({half.x, half.y, half.z})));
    return box;
}

}  // namespace engine::physics_detail::shape_support
