#pragma once

#include "engine/core/engine.h"

namespace game {

// Keeps its object over the football at the height of the kick-off point "ballPos".
class followBall : public engine::Behaviour<followBall> {
public:
    static void describe(engine::TypeBuilder<followBall>& type);

    void start() override;
    void update() override;

    engine::Ref<engine::GameObject> ballPos;

private:
    engine::Ref<engine::GameObject> ball_;
};

}  // namespace game
