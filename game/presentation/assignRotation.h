#pragma once

#include "engine/core/engine.h"

namespace game {

// Copies the local rotation of the parent of `tire` (found 1 s after it starts) every frame.
class assignRotation : public engine::Behaviour<assignRotation> {
public:
    static void describe(engine::TypeBuilder<assignRotation>& type);

    void start() override;
    void update() override;
    void getPivot();

    engine::Ref<engine::GameObject> tire;
    engine::Ref<engine::GameObject> pivot;
};

}  // namespace game
