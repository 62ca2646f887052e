/*
 * Spins the object from pointer movement and lets it coast after release. onPointerDrag() only
 * raises a flag; update() does the turning. While the pointer is held, the axes are sampled into
 * theSpeed and smoothed into avgSpeed; afterwards theSpeed continues from that average and decays
 * toward zero.
 */
#include "game/presentation/TouchControl.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace game {

void TouchControl::describe(engine::TypeBuilder<TouchControl>& type) {
    type.name("TouchControl")
        .field("rotationSpeed", &TouchControl::rotationSpeed)
        .field("lerpSpeed", &TouchControl::lerpSpeed)
        .field("theSpeed", &TouchControl::theSpeed)
        .field("avgSpeed", &TouchControl::avgSpeed)
        .field("isDragging", &TouchControl::isDragging);
}

void TouchControl::onPointerDrag(const engine::PointerEvent& /*event*/) {
    isDragging = true;
}

void TouchControl::update() {
    const engine::Input& input = app().require<engine::Input>();
    const float dt = time().deltaTime;
    if (input.primaryPointerHeld() && isDragging) {
        theSpeed = glm::vec3(-input.axis("Camera X"), input.axis("Camera Y"), 0.0f);
        avgSpeed = lerpClamped(avgSpeed, theSpeed, dt * 5.0f);
    } else {
        // Runs once per release: the last raw sample may be zero or a spike, so the smoothed speed
        // takes over.
        if (isDragging) {
            theSpeed = avgSpeed;
            isDragging = false;
        }
        // With lerpSpeed 1 and a frame of 0.02 s, 2 percent of the remaining speed is lost.
        theSpeed = lerpClamped(theSpeed, glm::vec3(0.0f), dt * lerpSpeed);
    }
    // The camera's up.y is negative when the view is upside down, which reverses the spin so that
    // it still follows the drag on screen.
    transform().rotate(glm::vec3(0, 1, 0), cameraUpY() * theSpeed.x * rotationSpeed,
                       engine::Space::World);
}

// Without a main camera the view counts as upright.
float TouchControl::cameraUpY() {
    if (const engine::Camera* camera = engine::Camera::main(app())) {
        return camera->up().y;
    }
    noCamera_.warn(*this, "no main camera; spinning as seen upright");
    return 1.0f;
}

}  // namespace game
