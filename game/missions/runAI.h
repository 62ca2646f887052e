#pragma once

#include "engine/core/engine.h"
#include "engine/nav/NavMeshAgent.h"

namespace game {

class gameControler;

// A follower: every physics step its agent heads for targetToFollew's current position.
class runAI : public engine::Behaviour<runAI> {
public:
    static void describe(engine::TypeBuilder<runAI>& type);

    void awake() override;
    void fixedUpdate() override;

    engine::Ref<engine::GameObject> targetToFollew;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<gameControler> GameControler;
};

}  // namespace game
