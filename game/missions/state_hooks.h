#pragma once

#include <string>

#include "engine/anim/StateMachineHook.h"

namespace game {

// Animation-state hooks of the on-foot characters. Each looks at the animator's current state
// on layer 0 (during a transition, the state being left), not at the state it is attached to.

// On entering its sub-state machine: a random idle variant 0..3 in the integer "idle".
class stateMachineBehavior : public engine::StateMachineHook {
public:
    void onStateMachineEnter(engine::Animator& animator, const std::string& machine) override;
};

// The attacker's walk switch: lying down ("layDown", "layDown1") stops its agent and its enemyAI;
// running ("run") starts both again at speed 2.
class statechecker2 : public engine::StateMachineHook {
public:
    void onStateEnter(engine::Animator& animator, const std::string& state) override;
    void onStateUpdate(engine::Animator& animator, const std::string& state) override;
};

// Running ("run") resumes the agent at speed 2.
class statechecker3 : public engine::StateMachineHook {
public:
    void onStateUpdate(engine::Animator& animator, const std::string& state) override;
};

// Makes the three hooks known by name to animators in scene files.
void registerMissionStateHooks(engine::StateHookTypes& hooks);

}  // namespace game
