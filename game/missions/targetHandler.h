#pragma once

#include "engine/core/engine.h"
#include "game/missions/mission_shared.h"

namespace game {

class gameControler;

// A target that must not die: a knife (an object tagged "knife") touching it plays its "death"
// and loses the level at once.
class targetHandler : public engine::Behaviour<targetHandler> {
public:
    static void describe(engine::TypeBuilder<targetHandler>& type);

    void awake() override;
    void onTriggerEnter(engine::Collider& other) override;
    void TargetKilledByKiller();

    engine::Ref<gameControler> GameControler;

private:
    MissionFaults faults_;
};

}  // namespace game
