#pragma once

#include "engine/core/engine.h"

namespace game {

// Each time it is enabled, destroys its object after waitingTimeToHide seconds (a fresh delay
// per enabling; switching the object off first cancels it).
class destroySelf : public engine::Behaviour<destroySelf> {
public:
    static void describe(engine::TypeBuilder<destroySelf>& type);

    void onEnable() override;
    engine::Task destroyBody();

    float waitingTimeToHide = 1.0f;
};

}  // namespace game
