#pragma once

#include "engine/core/engine.h"

namespace game {

// waitTime seconds after its creation, switches Target on and its own object off (the start
// gate gives way to the finish).
class activeStartAndFinish : public engine::Behaviour<activeStartAndFinish> {
public:
    static void describe(engine::TypeBuilder<activeStartAndFinish>& type);

    void awake() override;
    engine::Task active();

    float waitTime = 0.0f;
    engine::Ref<engine::GameObject> Target;
};

}  // namespace game
