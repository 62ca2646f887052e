#pragma once

#include "engine/core/engine.h"

namespace game {

// When it goes off, stops the tweens of the animated camera and gate and puts each back at its
// local rest position.
class resetAnimation : public engine::Behaviour<resetAnimation> {
public:
    static void describe(engine::TypeBuilder<resetAnimation>& type);

    void onDisable() override;

    engine::Ref<engine::GameObject> cam;
    engine::Ref<engine::GameObject> gate;
    glm::vec3 camPos{0.0f};
    glm::vec3 gatePos{0.0f};
};

}  // namespace game
