#pragma once

#include <vector>

#include "engine/core/engine.h"

namespace game {

// A ball thrower: from its first frame it releases its balls one after another at `startPos`,
// 3 s after the previous one was taken back, each out for 10 s, and starts over after the last.
// It shoves the player's body along its own forward direction on contact.
class realeaseBall : public engine::Behaviour<realeaseBall> {
public:
    static void describe(engine::TypeBuilder<realeaseBall>& type);

    static constexpr float pauseBetweenBalls = 3.0f;
    static constexpr float ballOutTime = 10.0f;
    static constexpr float pushForce = 10000.0f * 50000.0f;

    void start() override;
    void onCollisionEnter(const engine::Collision& collision) override;

    std::vector<engine::Ref<engine::GameObject>> Balls;
    engine::Ref<engine::GameObject> startPos;
    int counter = 0;

private:
    engine::Task throwCycle();
    engine::GameObject& currentBall();
};

}  // namespace game
