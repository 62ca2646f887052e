/*
 * Watches a line volume and writes a debug line when a body tagged "Player" enters one set to
 * finishLine.
 */
#include "game/missions/G8_FinishLine.h"

#include "engine/physics/Collider.h"
#include "game/play/gameControler.h"

namespace game {

void G8_FinishLine::describe(engine::TypeBuilder<G8_FinishLine>& type) {
    type.name("G8_FinishLine")
        .field("mainScript", &G8_FinishLine::mainScript)
        .field("colType", &G8_FinishLine::colType);
}

void G8_FinishLine::awake() {
    mainScript = gameControler::Instance();
}

void G8_FinishLine::onTriggerEnter(engine::Collider& other) {
    // Bodies are entered before type and tag are tested, and exits are passed on untested too, so
    // inside_ sees both sides of a crossing.
    if (!inside_.enter(other)) {
        return;
    }
    if (colType == finishType::finishLine && tagged(other, "Player")) {
        log().debug("Finsih Point");
    }
}

void G8_FinishLine::onTriggerExit(engine::Collider& other) {
    inside_.exit(other);
}

}  // namespace game
