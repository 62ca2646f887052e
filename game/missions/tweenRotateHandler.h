#pragma once

#include "engine/core/engine.h"

namespace game {

enum class rotateAixs { x = 0, y = 1, z = 2 };
enum class rotateType { linear = 0, pingpong = 1, loop = 2 };

// Swings (ping-pong) or spins (restarting loop) its object about one local axis to the matching
// angle of `rotationValues`, endlessly, from its creation; `linear` leaves it still.
class tweenRotateHandler : public engine::Behaviour<tweenRotateHandler> {
public:
    static void describe(engine::TypeBuilder<tweenRotateHandler>& type);

    void awake() override;

    rotateAixs objectAxis = rotateAixs::y;
    rotateType objectRotType = rotateType::linear;
    glm::vec3 rotationValues{0.0f};
    float timeValue = 1.0f;
    float delayValue = 0.0f;
};

}  // namespace game
