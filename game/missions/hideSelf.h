#pragma once

#include "engine/core/engine.h"

namespace game {

// Each time it is enabled, switches its object off after waitingTimeToHide seconds.
class hideSelf : public engine::Behaviour<hideSelf> {
public:
    static void describe(engine::TypeBuilder<hideSelf>& type);

    void onEnable() override;
    engine::Task destroyBody();

    float waitingTimeToHide = 1.0f;
};

}  // namespace game
