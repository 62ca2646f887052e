#pragma once

#include "engine/core/engine.h"

namespace game {

// Spins its object about its local axes at (speedX, speedY, speedZ) degrees per second.
class RotationController : public engine::Behaviour<RotationController> {
public:
    static void describe(engine::TypeBuilder<RotationController>& type);

    void update() override;

    float speedX = 20.0f;
    float speedY = 40.0f;
    float speedZ = 80.0f;
};

}  // namespace game
