#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box of `size` (in the object's local units) around `center`.
class BoxCollider : public ColliderOf<BoxCollider> {
public:
    static void describe(TypeBuilder<BoxCollider>& type);

    glm::vec3 size{1.0f};

protected:
    std::unique_ptr<btCollisionShape> makeShape(const glm::vec3& scale) override;
    bool shapeChanged() const override { return size != builtSize_; }

private:
    glm::vec3 builtSize_{1.0f};
};

}  // namespace engine
