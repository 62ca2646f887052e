#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule along the object's y axis around `center`: `height` is the whole length, caps
// included (at least twice the radius).
class CapsuleCollider : public ColliderOf<CapsuleCollider> {
public:
    static void describe(TypeBuilder<CapsuleCollider>& type);

    float radius = 0.5f;
    float height = 2.0f;

protected:
    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) override;
    bool shapeChanged() const override { return radius != builtRadius_ || height != builtHeight_; }

private:
    float builtRadius_ = 0.5f;
    float builtHeight_ = 2.0f;
};

}  // namespace engine
