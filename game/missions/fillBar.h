#pragma once

#include "engine/core/engine.h"
#include "engine/ui/Image.h"

namespace game {

// A fill bar on a UI image: each time it is shown it fills from 0 at one full bar a second up to
// barFillAmount.
class fillBar : public engine::Behaviour<fillBar> {
public:
    static void describe(engine::TypeBuilder<fillBar>& type);

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void update() override;

    float barFillAmount = 1.0f;
    float barValue = 0.0f;
    bool startLoading = false;
    engine::Ref<engine::Image> bar;
};

}  // namespace game
