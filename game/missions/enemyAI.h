#pragma once

#include "engine/anim/Animator.h"
#include "engine/core/engine.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/missions/mission_shared.h"

namespace game {

class gameControler;

// The on-foot attacker. Once a second it checks whether its agent stands stopped with the attack
// armed (killTarget); then it goes idle, waits 4 to 9 s, shows the knife, takes the player away
// and, 3 s later, loses the level. Without a threat meter, or with GameManager.targetDead set,
// the attack is abandoned for good. The attacker arms itself when its threat meter is full.
class enemyAI : public engine::Behaviour<enemyAI> {
public:
    static void describe(engine::TypeBuilder<enemyAI>& type);

    void awake() override;

    engine::Task checkAgentStopped();

    engine::Ref<gameControler> GameControler;
    engine::Ref<engine::NavMeshAgent> agent;
    engine::Ref<engine::Animator> anim;
    bool stopCycleBool = false;
    bool killTarget = false;

private:
    void armWhenThreatIsFull();
    bool readyToStrike() const;
    void showKnife();
    bool levelStillOpen() const;

    MissionFaults faults_;
};

}  // namespace game
