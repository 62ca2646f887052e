#pragma once

#include "engine/core/engine.h"

namespace game {

// A solid barrier: every new collision costs the touching car the level's barrier amount, or
// hands a car already at 0 or below to its end (the player's game over, an enemy's retirement).
// Staying in contact costs nothing more.
class barrierDamage : public engine::Behaviour<barrierDamage> {
public:
    static void describe(engine::TypeBuilder<barrierDamage>& type);

    void onCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace game
