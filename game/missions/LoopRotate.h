#pragma once

#include "engine/core/engine.h"

namespace game {

// Spins its object for ever from its creation, in world space: about the vertical axis at
// 10 degrees a second when it is tagged "bombPlant" or "heliCam", else about z at 45.
class LoopRotate : public engine::Behaviour<LoopRotate> {
public:
    static void describe(engine::TypeBuilder<LoopRotate>& type);

    static constexpr float turns = -1080.0f;
    static constexpr float verticalSpeed = 10.0f;
    static constexpr float rollSpeed = 45.0f;

    void awake() override;
};

}  // namespace game
