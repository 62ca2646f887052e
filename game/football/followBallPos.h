#pragma once

#include "engine/core/engine.h"

namespace game {

// Keeps its object on the ball, turned with the ball's heading (yaw) and keeping its own pitch
// and roll.
class followBallPos : public engine::Behaviour<followBallPos> {
public:
    static void describe(engine::TypeBuilder<followBallPos>& type);

    void start() override;
    void update() override;

    engine::Ref<engine::GameObject> Ball;
};

}  // namespace game
