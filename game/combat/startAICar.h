#pragma once

#include "engine/core/engine.h"

namespace game {

// A configured wait before an AI car's start. Nothing follows the wait: the level controller
// starts and releases the AI cars.
class startAICar : public engine::Behaviour<startAICar> {
public:
    static void describe(engine::TypeBuilder<startAICar>& type);

    void start() override;
    engine::Task waitToStart();

    float waitTime = 0.0f;
};

}  // namespace game
