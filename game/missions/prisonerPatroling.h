#pragma once

#include <vector>

#include "engine/core/engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/missions/mission_shared.h"

namespace game {

class gameControler;

// A prisoner walking round its patrol points (in list order, never the same point twice in a
// row) without braking; the next point is chosen on arrival (less than 0.5 to go).
class prisonerPatroling : public engine::Behaviour<prisonerPatroling> {
public:
    static void describe(engine::TypeBuilder<prisonerPatroling>& type);

    static constexpr float arrivedWithin = 0.5f;

    void awake() override;
    void update() override;
    void GotoNextPoint();

    int destPoint = 0;
    int lastPoint = 0;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<gameControler> GameControler;
    std::vector<engine::Ref<engine::GameObject>> points;

private:
    MissionFaults faults_;
    bool walking_ = false;
};

}  // namespace game
