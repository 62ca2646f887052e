#pragma once

#include "engine/core/engine.h"

namespace game {

// A punching obstacle: the player's body that hits it is pushed along the pushing part's forward
// direction (this object when tagged "punch", else its parent) by a force of 900000.
class punchForce : public engine::Behaviour<punchForce> {
public:
    static void describe(engine::TypeBuilder<punchForce>& type);

    static constexpr float forceFactor = 90000.0f;
    static constexpr float forceScale = 10.0f;

    void onCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace game
