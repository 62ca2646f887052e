#pragma once

#include "engine/core/engine.h"

namespace game {

// On the player's horse: it is held at the start for 0.5 s plus waitTime, then let go.
class activePlayerHorse : public engine::Behaviour<activePlayerHorse> {
public:
    static void describe(engine::TypeBuilder<activePlayerHorse>& type);

    static constexpr float fixedWait = 0.5f;

    void awake() override;
    engine::Task startVehicle();

    float waitTime = 0.0f;

private:
    void hold(bool held);
};

}  // namespace game
