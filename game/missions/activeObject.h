#pragma once

#include "engine/core/engine.h"

namespace game {

// Switches Target on waitTime seconds after its creation.
class activeObject : public engine::Behaviour<activeObject> {
public:
    static void describe(engine::TypeBuilder<activeObject>& type);

    void awake() override;
    engine::Task active();

    float waitTime = 0.0f;
    engine::Ref<engine::GameObject> Target;
};

}  // namespace game
