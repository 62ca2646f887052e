/*
 * Turns pointer events into the held flag through the same press and release that are described as
 * methods, so both routes act alike.
 */
#include "engine/vehicle/DriveButton.h"

namespace engine {

void DriveButton::describe(TypeBuilder<DriveButton>& type) {
    type.name("DriveButton")
        .method("press", &DriveButton::press)
        .method("release", &DriveButton::release);
}

void DriveButton::onPointerDown(const PointerEvent& /*event*/) {
    press();
}

void DriveButton::onPointerUp(const PointerEvent& /*event*/) {
    release();
}

}  // namespace engine
