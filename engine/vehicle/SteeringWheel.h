#pragma once

#include "engine/core/engine.h"

namespace engine {

// The on-screen steering wheel: dragging sideways turns it up to `maxAngle` degrees either way;
// let go, it turns back to the centre at `returnSpeed` degrees per second (real time, so a
// paused game does not leave it turned). Its object's rotation about z shows the angle.
class SteeringWheel : public Behaviour<SteeringWheel> {
public:
    static void describe(TypeBuilder<SteeringWheel>& type);

    float maxAngle = 90.0f;
    float degreesPerPixel = 0.5f;
    float returnSpeed = 360.0f;
    float angle = 0.0f;  // degrees, positive to the right

    // -1 (full left) .. 1 (full right).
    float value() const;
    // Holds the wheel at a value (the driving bot, tests); `letGo` returns it to the centre.
    void turnTo(float steer);
    void letGo() { grabbed_ = false; }

    void update() override;
    void onPointerDown(const PointerEvent& event) override;
    void onPointerDrag(const PointerEvent& event) override;
    void onPointerUp(const PointerEvent& event) override;
    void onDisable() override { grabbed_ = false; }

private:
    void show();

    bool grabbed_ = false;
};

}  // namespace engine
