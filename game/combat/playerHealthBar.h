#pragma once

#include "engine/core/engine.h"
#include "engine/ui/Image.h"

namespace game {

class carHealth;

// The game screen's health bar of the player's car: the fill of the image on its object follows
// the health of the car chosen when the bar starts. Once that car is gone the bar keeps its fill.
class playerHealthBar : public engine::Behaviour<playerHealthBar> {
public:
    static void describe(engine::TypeBuilder<playerHealthBar>& type);

    void start() override;
    void update() override;

    engine::Ref<engine::Image> healthBar;
    engine::Ref<carHealth> healthScript;
};

}  // namespace game
