#pragma once

#include "engine/core/engine.h"
#include "engine/physics/Rigidbody.h"
#include "game/missions/destroySelf.h"

namespace game {

// A frozen prop: kinFalseTime seconds after the player hits it, its body falls free and its
// (design-time disabled) destroySelf is enabled, which removes it after its own delay.
class kinFalse : public engine::Behaviour<kinFalse> {
public:
    static void describe(engine::TypeBuilder<kinFalse>& type);

    void awake() override;
    void onCollisionEnter(const engine::Collision& collision) override;
    engine::Task release();

    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<destroySelf> dest;
    float kinFalseTime = 0.0f;
};

}  // namespace game
