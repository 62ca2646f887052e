/*
 * Builds a convex hull from the scaled points, or a box when there are none, and keeps copies of
 * its inputs to detect edits.
 */
#include "engine/physics/MeshCollider.h"

#include <algorithm>

#include "engine/physics/bullet_math.h"
#include "engine/physics/shape_support.h"

namespace engine {

using physics_detail::toBullet;
using namespace physics_detail::shape_support;

void MeshCollider::describe(TypeBuilder<MeshCollider>& type) {
    type.name("MeshCollider")
        .field("convex", &MeshCollider::convex)
        .field("points", &MeshCollider::points)
        .field("size", &MeshCollider::size);
    describeCommon(type);
}

std::unique_ptr<btCollisionShape> MeshCollider::makeShape(const glm::vec3& scale) {
    builtPoints_ = points;
    builtSize_ = size;
    if (points.empty()) {
        return boxShape(size, scale);
    }
    auto hull = std::make_unique<btConvexHullShape>();
    for (const glm::vec3& point : points) {
        // `false` puts off Bullet's bounds update for each point; recalcLocalAabb then does it
        // once after the loop, and without that call the bounds would not cover the points.
        hull->addPoint(toBullet(point * scale), false);
    }
    hull->recalcLocalAabb();
    hull->setMargin(hullMargin);
    return hull;
}

}  // namespace engine
