/*
 * Mirrors another object's local rotation onto this one. start() schedules getPivot(), which
 * stores the tire's parent, and update() copies from that pivot. While pivot is empty, as when
 * tire is unset or has no parent, the rotation is left alone.
 */
#include "game/presentation/assignRotation.h"

namespace game {

void assignRotation::describe(engine::TypeBuilder<assignRotation>& type) {
    type.name("assignRotation")
        .field("tire", &assignRotation::tire)
        .field("pivot", &assignRotation::pivot)
        .method("getPivot", &assignRotation::getPivot);
}

void assignRotation::start() {
    invoke(&assignRotation::getPivot, 1.0f);
}

void assignRotation::getPivot() {
    const engine::GameObject* wheel = tire.get();
    pivot = wheel != nullptr ? wheel->parent() : nullptr;
}

void assignRotation::update() {
    if (const engine::GameObject* copied = pivot.get()) {
        transform().setLocalEulerAngles(copied->transform().localEulerAngles());
    }
}

}  // namespace game
