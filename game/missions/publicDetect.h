#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/engine.h"

namespace game {

class gameControler;

// A bystander that keeps turning about the vertical axis to face the player while the level
// is being played.
class publicDetect : public engine::Behaviour<publicDetect> {
public:
    static void describe(engine::TypeBuilder<publicDetect>& type);

    void awake() override;
    void update() override;

    engine::Ref<engine::Animator> chAnim;
    engine::Ref<gameControler> GameControler;
};

}  // namespace game
