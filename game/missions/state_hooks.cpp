/*
 * Animator callbacks that choose an idle variant and switch a character between moving and
 * standing still. The checkers read the animator's current state, not the name passed in, and
 * leave the rest to setWalking, which changes components on the animator's own object. The hooks
 * keep no state of their own, so repeating a call is harmless.
 */
#include "game/missions/state_hooks.h"

#include "engine/anim/Animator.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/missions/enemyAI.h"

namespace game {
namespace {

constexpr float runSpeed = 2.0f;

void setWalking(engine::Animator& animator, bool walking, bool touchAttacker) {
    engine::GameObject& character = animator.gameObject();
    // statechecker3 passes false here, so it resumes the agent but leaves enemyAI as it was.
    if (touchAttacker) {
        if (auto* attacker = character.getComponent<enemyAI>()) {
            attacker->setEnabled(walking);
        }
    }
    if (auto* agent = character.getComponent<engine::NavMeshAgent>()) {
        agent->isStopped = !walking;
        // Stopping leaves speed untouched; only a start writes it.
        if (walking) {
            agent->speed = runSpeed;
        }
    }
}

}  // namespace

void stateMachineBehavior::onStateMachineEnter(engine::Animator& animator,
                                               const std::string& /*machine*/) {
    animator.setInteger("idle", animator.random().range(0, 4));
}

void statechecker2::onStateEnter(engine::Animator& animator, const std::string& /*state*/) {
    const std::string& current = animator.currentStateName();
    if (current == "layDown") {
        setWalking(animator, false, true);
    }
    if (current == "run") {
        setWalking(animator, true, true);
    }
    if (current == "layDown1") {
        setWalking(animator, false, true);
    }
}

void statechecker2::onStateUpdate(engine::Animator& animator, const std::string& /*state*/) {
    // Repeated on update because at entry the current state can still be the one being left, so
    // "run" would be missed.
    if (animator.currentStateName() == "run") {
        setWalking(animator, true, true);
    }
}

void statechecker3::onStateUpdate(engine::Animator& animator, const std::string& /*state*/) {
    if (animator.currentStateName() == "run") {
        setWalking(animator, true, false);
    }
}

void registerMissionStateHooks(engine::StateHookTypes& hooks) {
    hooks.add<stateMachineBehavior>("stateMachineBehavior");
    hooks.add<statechecker2>("statechecker2");
    hooks.add<statechecker3>("statechecker3");
}

}  // namespace game
