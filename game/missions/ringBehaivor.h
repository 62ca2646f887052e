#pragma once

#include "engine/core/engine.h"

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine

namespace game {

// A ring with no effect in play: it takes its body and tests who comes in; its release (free
// fall 2 s later) is there for levels that start it.
class ringBehaivor : public engine::Behaviour<ringBehaivor> {
public:
    static void describe(engine::TypeBuilder<ringBehaivor>& type);

    void awake() override;
    void onTriggerEnter(engine::Collider& other) override;
    engine::Task release();

    engine::Ref<engine::Rigidbody> rb;
};

}  // namespace game
