#pragma once

#include <memory>

#include "engine/core/engine.h"

namespace game {

// The health record of a combat car, on the car's root object. A car is alive while
// currentHealth > 0; health may go negative. Destroying the record of a car still tagged "Enemy"
// counts that enemy as destroyed (this is how wrecked enemies are counted; retired ones are
// untagged first, so they are not counted twice).
class carHealth : public engine::Behaviour<carHealth> {
public:
    static void describe(engine::TypeBuilder<carHealth>& type);

    void start() override;
    void onDestroy() override;

    bool alive() const { return currentHealth > 0.0f; }

    float maxHealth = 100.0f;
    float currentHealth = 0.0f;
    // The wreck spawned in the car's place when part damage destroys it.
    std::shared_ptr<engine::ObjectTemplate> Replacement;
};

}  // namespace game
