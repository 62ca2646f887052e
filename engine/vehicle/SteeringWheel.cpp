/*
 * Keeps one angle that dragging, turnTo and the return to centre all change, and turns the object
 * to match after each change. While the wheel is grabbed, update leaves the angle alone; once
 * released, it runs the angle back to 0. Readers get the angle as a share of maxAngle.
 */
#include "engine/vehicle/SteeringWheel.h"

#include <algorithm>

namespace engine {

void SteeringWheel::describe(TypeBuilder<SteeringWheel>& type) {
    type.name("SteeringWheel")
        .field("maxAngle", &SteeringWheel::maxAngle)
        .field("degreesPerPixel", &SteeringWheel::degreesPerPixel)
        .field("returnSpeed", &SteeringWheel::returnSpeed)
        .field("angle", &SteeringWheel::angle)
        .method("turnTo", &SteeringWheel::turnTo)
        .method("letGo", &SteeringWheel::letGo);
}

float SteeringWheel::value() const {
    // With maxAngle 90, an angle of 45 reads 0.5. A maxAngle of 0 or less reads as centred and
    // avoids dividing by zero.
    return maxAngle > 0.0f ? std::clamp(angle / maxAngle, -1.0f, 1.0f) : 0.0f;
}

void SteeringWheel::turnTo(float steer) {
    grabbed_ = true;
    angle = std::clamp(steer, -1.0f, 1.0f) * maxAngle;
    show();
}

void SteeringWheel::update() {
    if (grabbed_ || angle == 0.0f) {
        return;
    }
    const float step = returnSpeed * time().unscaledDeltaTime;
    // Stopping at 0 keeps the wheel from swinging past the centre: at 360 degrees per second and a
    // 0.02 s frame the step is 7.2, so 5 degrees goes straight to 0.
    angle = angle > 0.0f ? std::max(angle - step, 0.0f) : std::min(angle + step, 0.0f);
    show();
}

void SteeringWheel::onPointerDown(const PointerEvent& /*event*/) {
    grabbed_ = true;
}

void SteeringWheel::onPointerDrag(const PointerEvent& event) {
    grabbed_ = true;
    angle = std::clamp(angle + event.delta.x * degreesPerPixel, -maxAngle, maxAngle);
    show();
}

void SteeringWheel::onPointerUp(const PointerEvent& /*event*/) {
    grabbed_ = false;
}

void SteeringWheel::show() {
    // Turning right is clockwise on screen: a negative angle about the view axis.
    transform().setLocalEulerAngles({0.0f, 0.0f, -angle});
}

}  // namespace engine
