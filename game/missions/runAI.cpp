/*
 * Makes a navigation agent chase a target object.
 */
#include "game/missions/runAI.h"

#include "game/play/gameControler.h"

namespace game {

void runAI::describe(engine::TypeBuilder<runAI>& type) {
    type.name("runAI")
        .field("targetToFollew", &runAI::targetToFollew)
        .field("agent", &runAI::agent)
        .field("GameControler", &runAI::GameControler);
}

void runAI::awake() {
    agent = gameObject().getComponent<engine::NavMeshAgent>();
    GameControler = gameControler::Instance();
}

// The destination is given again on every physics step, so the agent follows a target that moves;
// without an agent or a target nothing is sent.
void runAI::fixedUpdate() {
    if (agent && targetToFollew) {
        agent->setDestination(targetToFollew->transform().position());
    }
}

}  // namespace game
