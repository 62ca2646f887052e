#pragma once

#include "engine/core/engine.h"
#include "engine/ui/Image.h"

namespace game {

class carHealth;

// The health bar over an enemy car: the fill of the image on its object follows the health record
// of the car it hangs under.
class enemyHealthBar : public engine::Behaviour<enemyHealthBar> {
public:
    static void describe(engine::TypeBuilder<enemyHealthBar>& type);

    void awake() override;
    void update() override;

    engine::Ref<engine::Image> healthBar;
    engine::Ref<carHealth> healthScript;
};

}  // namespace game
