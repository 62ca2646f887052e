#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere around `center`; the radius scales with the largest axis of the object's scale.
class SphereCollider : public ColliderOf<SphereCollider> {
public:
    static void describe(TypeBuilder<SphereCollider>& type);

    float radius = 0.5f;

protected:
    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) override;
    bool shapeChanged() const override { return radius != builtRadius_; }

private:
    float builtRadius_ = 0.5f;
};

}  // namespace engine
