/*
 * Turns a knife's contact into a lost level. onTriggerEnter filters the contact and plays the
 * death, then TargetKilledByKiller marks the level as over and starts its failure flow; that
 * method is also registered by name, so it can run without a contact.
 */
#include "game/missions/targetHandler.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Collider.h"
#include "game/play/gameControler.h"

namespace game {

void targetHandler::describe(engine::TypeBuilder<targetHandler>& type) {
    type.name("targetHandler")
        .field("GameControler", &targetHandler::GameControler)
        .method("TargetKilledByKiller", &targetHandler::TargetKilledByKiller);
}

void targetHandler::awake() {
    GameControler = gameControler::Instance();
}

void targetHandler::onTriggerEnter(engine::Collider& other) {
    if (!other.gameObject().compareTag("knife")) {
        return;
    }
    // A level already decided is not lost again: every further contact would open the failure
    // flow once more.
    if (GameControler && levelEnded(*GameControler)) {
        return;
    }
    if (auto* animator = gameObject().getComponent<engine::Animator>()) {
        animator->setTrigger("death");
    } else {
        // Only the animation is lost without an Animator; the level still fails below.
        faults_.error(*this, "the target has no Animator to play its death");
    }
    TargetKilledByKiller();
}

void targetHandler::TargetKilledByKiller() {
    gameControler* level = missionLevel(*this, faults_);
    if (level == nullptr) {
        return;
    }
    // The flag goes up before the failure flow is opened.
    level->gameOver = true;
    level->gameOverFunc();
}

}  // namespace game
