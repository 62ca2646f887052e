#pragma once

#include "engine/core/engine.h"

namespace engine {

// An on-screen driving button (accelerate, brake, left, right): held while the pointer presses
// it, released when the pointer lets go or the button is switched off. MobileDriveInput reads it.
class DriveButton : public Behaviour<DriveButton> {
public:
    static void describe(TypeBuilder<DriveButton>& type);

    bool held() const { return held_; }
    // For code that presses on the player's behalf (the driving bot, tests).
    void press() { held_ = true; }
    void release() { held_ = false; }

    void onPointerDown(const PointerEvent& event) override;
    void onPointerUp(const PointerEvent& event) override;
    void onDisable() override { held_ = false; }

private:
    bool held_ = false;
};

}  // namespace engine
