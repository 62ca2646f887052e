#pragma once

#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

// Stands in for a mesh: the convex hull of `points` (local coordinates), or, without points, a
// box of `size` (the mesh's bounds) around `center`. Hollow meshes are approximated by their
// hull either way; `convex` is kept for scene data.
class MeshCollider : public ColliderOf<MeshCollider> {
public:
    static void describe(TypeBuilder<MeshCollider>& type);

    bool convex = false;
    std::vector<glm::vec3> points;
    glm::vec3 size{1.0f};

protected:
    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) override;
    bool shapeChanged() const override { return size != builtSize_ || points != builtPoints_; }

private:
    std::vector<glm::vec3> builtPoints_;
    glm::vec3 builtSize_{1.0f};
};

}  // namespace engine
