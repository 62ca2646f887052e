/*
 * Drives an attack as one coroutine that polls once a second and then plays a timed sequence
 * ending in a lost level. The threat meter on the same object arms it, and the navigation agent
 * must have stopped before it strikes. Because the sequence waits several times, it checks the
 * state of the level again after the long waits instead of relying on the first check.
 */
#include "game/missions/enemyAI.h"

#include "engine/render/Renderer.h"
#include "game/missions/threatBarHandler.h"
#include "game/play/gameControler.h"
#include "game/state/GameManager.h"

namespace game {

void enemyAI::describe(engine::TypeBuilder<enemyAI>& type) {
    type.name("enemyAI")
        .field("GameControler", &enemyAI::GameControler)
        .field("agent", &enemyAI::agent)
        .field("anim", &enemyAI::anim)
        .field("stopCycleBool", &enemyAI::stopCycleBool)
        .field("killTarget", &enemyAI::killTarget);
}

void enemyAI::awake() {
    stopCycleBool = false;
    killTarget = false;
    GameControler = gameControler::Instance();
    agent = gameObject().getComponent<engine::NavMeshAgent>();
    anim = gameObject().getComponent<engine::Animator>();
    startCoroutine(checkAgentStopped());
}

void enemyAI::armWhenThreatIsFull() {
    const auto* threat = gameObject().getComponent<threatBarHandler>();
    if (threat != nullptr && threat->full()) {
        // Nothing here clears the flag again, so an attacker once armed stays armed even if the
        // meter drops before the agent stops.
        killTarget = true;
    }
}

bool enemyAI::readyToStrike() const {
    return agent && agent->isStopped && killTarget;
}

bool enemyAI::levelStillOpen() const {
    return GameControler && !levelEnded(*GameControler);
}

engine::Task enemyAI::checkAgentStopped() {
    while (!stopCycleBool) {
        co_await engine::wait(1.0f);
        if (!agent) {
            // Without an agent it never attacks.
            stopCycleBool = true;
            break;
        }
        armWhenThreatIsFull();
        if (!readyToStrike()) {
            continue;
        }
        // Set before the sequence starts, so the loop ends after this one attempt, whichever way
        // it goes.
        stopCycleBool = true;
        if (anim) {
            anim->setBool("idle", true);
        }
        co_await engine::wait(random().range(4.0f, 9.0f));
        // A level decided meanwhile (won, or lost another way) is not lost again here.
        if (GameManager::Instance().targetDead ||
            gameObject().getComponent<threatBarHandler>() == nullptr || !levelStillOpen()) {
            break;
        }
        // GameControler can be used without its own test because levelStillOpen, checked just
        // above with no wait in between, includes one.
        GameControler->hideControls();
        showKnife();
        if (GameControler->gamePlayer) {
            GameControler->gamePlayer->setActive(false);
        }
        co_await engine::wait(1.5f);
        if (anim) {
            anim->setBool("attack", true);
        }
        // Together with the 1.5 s before the attack animation, these two waits make 3 s from the
        // player's disappearance to the loss.
        co_await engine::wait(0.5f);
        co_await engine::wait(1.0f);
        // The level may have been won or lost during those 3 s, and a result already reached must
        // stand.
        if (levelStillOpen()) {
            GameControler->gameOver = true;
            GameControler->gameOverFunc();
        }
    }
}

void enemyAI::showKnife() {
    // A missing knife is reported but does not stop the attack.
    engine::GameObject* knife = scene().findWithTag("knife");
    auto* renderer = knife != nullptr ? knife->getComponent<engine::Renderer>() : nullptr;
    if (renderer == nullptr) {
        faults_.error(*this, "no active object tagged \"knife\" with a Renderer in the scene");
        return;
    }
    renderer->setEnabled(true);
}

}  // namespace game
