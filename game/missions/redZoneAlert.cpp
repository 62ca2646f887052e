/*
 * Shows the controller's warning while the player is inside the zone, with inside_ turning the
 * contacts of several colliders into one entry and one exit.
 */
#include "game/missions/redZoneAlert.h"

#include "engine/physics/Collider.h"
#include "game/play/gameControler.h"

namespace game {

void redZoneAlert::describe(engine::TypeBuilder<redZoneAlert>& type) {
    type.name("redZoneAlert");
}

void redZoneAlert::onTriggerEnter(engine::Collider& other) {
    // The tag is tested first, so other bodies are not recorded; onTriggerExit uses the same order
    // to keep the two in step.
    if (tagged(other, "Player") && inside_.enter(other)) {
        showWarning(true);
    }
}

void redZoneAlert::onTriggerExit(engine::Collider& other) {
    if (tagged(other, "Player") && inside_.exit(other)) {
        showWarning(false);
    }
}

void redZoneAlert::showWarning(bool shown) {
    gameControler* level = missionLevel(*this, faults_);
    if (level == nullptr) {
        return;
    }
    if (!level->warningMsg) {
        faults_.error(*this, "gameControler.warningMsg is not set");
        return;
    }
    level->warningMsg->setActive(shown);
}

}  // namespace game
