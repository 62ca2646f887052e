#pragma once

#include "engine/core/engine.h"
#include "game/presentation/presentation_shared.h"

namespace game {

// Drag-to-spin with inertia: while the pointer pressed on this object drags it, the pointer's
// movement ("Camera X", "Camera Y") is the spin input; on release the smoothed input carries on
// and decays at `lerpSpeed` per second. The object turns about the world vertical axis by
// (main camera up.y x theSpeed.x x rotationSpeed) degrees every frame.
class TouchControl : public engine::Behaviour<TouchControl> {
public:
    static void describe(engine::TypeBuilder<TouchControl>& type);

    void update() override;
    void onPointerDrag(const engine::PointerEvent& event) override;

    float rotationSpeed = 1.0f;
    float lerpSpeed = 1.0f;
    glm::vec3 theSpeed{0.0f};
    glm::vec3 avgSpeed{0.0f};
    bool isDragging = false;

private:
    float cameraUpY();

    OnceLog noCamera_;
};

}  // namespace game
