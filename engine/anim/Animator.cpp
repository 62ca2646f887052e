/*
 * Runs a small state machine over named states, weighing parameters set by game code against
 * transitions and telling hooks about each change. Waking builds the hooks named in content, and
 * enabling picks the entry state but leaves its enter hooks to the next update. An update keeps a
 * fixed order: pending entry, clock, at most one transition, update hooks, limb pass. Transitions
 * and direct jumps end in the same change step, which calls exit hooks, swaps the state, then
 * calls enter hooks.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

namespace engine {
namespace {

// A hook attached under `key` covers that state and, for a machine, every state inside it.
bool covers(const std::string& key, const std::string& state) {
    // The slash test keeps "Move" from covering "Mover" while it still covers "Move/Run"; the size
    // test comes first so that the index is valid.
    return state == key ||
           (state.size() > key.size() && state.starts_with(key) && state[key.size()] == '/');
}

template <class Map, class Value>
Value lookup(const Map& map, std::string_view name, Value fallback) {
    // A find, unlike operator[], adds no entry, so reading a parameter that was never set gives
    // the fallback and leaves the map as it was.
    auto found = map.find(name);
    return found != map.end() ? found->second : fallback;
}

}  // namespace

void Animator::awake() {
    attachContentHooks();
}

void Animator::attachContentHooks() {
    const StateHookTypes* hookTypes = app().findService<StateHookTypes>();
    for (const AnimatorState& state : states) {
        for (const std::string& name : state.hooks) {
            std::unique_ptr<StateMachineHook> hook =
                hookTypes != nullptr ? hookTypes->make(name) : nullptr;
            // An unknown name, or a missing service, costs only that hook; the others are still
            // attached.
            if (hook == nullptr) {
                log().error("Animator " + gameObject().path() + ": state \"" + state.name +
                            "\" names unknown state hook \"" + name + "\"");
                continue;
            }
            hooks_.push_back({state.name, std::move(hook)});
        }
        for (const AnimatorTransition& transition : state.transitions) {
            // Only reported here: takeFirstOf passes over such a transition each time it meets it.
            if (!knowsState(transition.to)) {
                log().error("Animator " + gameObject().path() + ": state \"" + state.name +
                            "\" has a transition to unknown state \"" + transition.to + "\"");
            }
        }
    }
}

void Animator::onEnable() {
    enterEntryState();
}

void Animator::enterEntryState() {
    // With no states and no entry name this stays empty, nothing is pending, and update tries
    // again on the next frame.
    current_ = !entryState.empty() ? entryState : (states.empty() ? "" : states.front().name);
    stateTime_ = 0.0f;
    enterPending_ = !current_.empty();
}

void Animator::update() {
    if (current_.empty()) {
        // States given after the component was enabled (built in code).
        enterEntryState();
    }
    if (enterPending_) {
        enterPending_ = false;
        callEnterHooks("");
    }
    // The clock moves before transitions are weighed, so this frame counts towards exitTime. With
    // speed 2 and frames of 0.1 s, an exitTime of 0.5 is met on the third update, at 0.6.
    stateTime_ += time().deltaTime * speed;
    takeTransition();
    // Runs after the transition, so a state entered this frame also gets its first update call
    // this frame.
    callUpdateHooks();
    runIKPass();
}

void Animator::record(AnimatorEvent::Kind kind, const std::string& name, int value) {
    events_.push_back({kind, name, value, time().frameCount});
}

void Animator::setTrigger(std::string name) {
    // Stays set across updates until a transition consumes it or resetTrigger clears it; setting
    // it twice counts once.
    triggers_[name] = true;
    record(AnimatorEvent::Kind::Trigger, name, 1);
}

void Animator::resetTrigger(std::string name) {
    triggers_[name] = false;
    record(AnimatorEvent::Kind::ResetTrigger, name, 0);
}

bool Animator::isTriggerSet(std::string_view name) const {
    return lookup(triggers_, name, false);
}

void Animator::setBool(const std::string& name, bool value) {
    bools_[name] = value;
    record(AnimatorEvent::Kind::Bool, name, value ? 1 : 0);
}

bool Animator::getBool(std::string_view name) const {
    return lookup(bools_, name, false);
}

void Animator::setFloat(const std::string& name, float value) {
    // Leaves no event, since AnimatorEvent has no kind for floats.
    floats_[name] = value;
}

float Animator::getFloat(std::string_view name) const {
    return lookup(floats_, name, 0.0f);
}

void Animator::setInteger(const std::string& name, int value) {
    integers_[name] = value;
    record(AnimatorEvent::Kind::Integer, name, value);
}

int Animator::getInteger(std::string_view name) const {
    return lookup(integers_, name, 0);
}

const AnimatorState* Animator::findState(std::string_view name) const {
    auto found = std::find_if(states.begin(), states.end(),
                              [&](const AnimatorState& state) { return state.name == name; });
    return found != states.end() ? &*found : nullptr;
}

bool Animator::knowsState(std::string_view name) const {
    return states.empty() ? !name.empty() : findState(name) != nullptr;
}

void Animator::play(std::string state) {
    // Recorded before the name is checked, so refused jumps appear in the events too.
    record(AnimatorEvent::Kind::Play, state, 0);
    if (!knowsState(state)) {
        log().error("Animator " + gameObject().path() + ": no state \"" + state + "\" to play");
        return;
    }
    // Playing the current state leaves and enters it again, with its time back at zero.
    changeState(state);
}

bool Animator::conditionsHold(const AnimatorTransition& transition) const {
    // An empty name or an exitTime of zero switches that condition off. A bool never set reads
    // false, so it satisfies a boolValue of false.
    return (transition.trigger.empty() || isTriggerSet(transition.trigger)) &&
           (transition.boolParameter.empty() ||
            getBool(transition.boolParameter) == transition.boolValue) &&
           (transition.exitTime <= 0.0f || stateTime_ >= transition.exitTime);
}

bool Animator::takeTransition() {
    if (takeFirstOf(anyStateTransitions)) {
        return true;
    }
    const AnimatorState* state = findState(current_);
    // A current name that is not in the list, as when no states are defined, has no transitions of
    // its own.
    return state != nullptr && takeFirstOf(state->transitions);
}

bool Animator::takeFirstOf(const std::vector<AnimatorTransition>& transitions) {
    for (const AnimatorTransition& transition : transitions) {
        if (knowsState(transition.to) && conditionsHold(transition)) {
            if (!transition.trigger.empty()) {
                // Cleared before the hooks run, so a hook that sets the same trigger again keeps
                // it for a later update.
                triggers_[transition.trigger] = false;
            }
            // A copy: entering the state may change the list this transition lives in.
            const std::string next = transition.to;
            changeState(next);
            return true;
        }
    }
    return false;
}

void Animator::changeState(const std::string& next) {
    // Copied because current_ is overwritten before the enter hooks need the old name.
    const std::string previous = current_;
    if (enterPending_) {
        // The previous state was never announced, so it is not left either.
        enterPending_ = false;
    } else {
        callExitHooks(next);
    }
    current_ = next;
    stateTime_ = 0.0f;
    callEnterHooks(previous);
}

void Animator::callExitHooks(const std::string& next) {
    // Hooks may attach more hooks while running; the copy keeps the loop valid and shares
    // ownership of each hook until it ends.
    const std::vector<AttachedHook> hooks = hooks_;
    const std::string leaving = current_;
    for (const AttachedHook& attached : hooks) {
        if (!covers(attached.state, leaving)) {
            continue;
        }
        attached.hook->onStateExit(*this, leaving);
        // Going from "Move/Run" to "Move/Walk", a hook on "Move" hears only the state exit; going
        // to "Idle", it hears the machine exit as well.
        if (attached.state != leaving && !covers(attached.state, next)) {
            attached.hook->onStateMachineExit(*this, attached.state);
        }
    }
}

void Animator::callEnterHooks(const std::string& previous) {
    const std::vector<AttachedHook> hooks = hooks_;
    const std::string entering = current_;
    for (const AttachedHook& attached : hooks) {
        if (!covers(attached.state, entering)) {
            continue;
        }
        // Machine entry comes before state entry, the reverse of leaving. On the first entry the
        // previous name is empty, so the machine counts as newly entered.
        if (attached.state != entering && !covers(attached.state, previous)) {
            attached.hook->onStateMachineEnter(*this, attached.state);
        }
        attached.hook->onStateEnter(*this, entering);
    }
}

void Animator::callUpdateHooks() {
    const std::vector<AttachedHook> hooks = hooks_;
    // Fixed for the whole round, so a hook that jumps elsewhere does not change which hooks are
    // called.
    const std::string state = current_;
    for (const AttachedHook& attached : hooks) {
        if (covers(attached.state, state)) {
            attached.hook->onStateUpdate(*this, state);
        }
    }
}

void Animator::addStateHook(std::string state, std::shared_ptr<StateMachineHook> hook) {
    check(hook != nullptr, "addStateHook needs a hook");
    // A hook added to the state already current gets updates, but no enter call until the state is
    // entered again.
    hooks_.push_back({std::move(state), std::move(hook)});
}

void Animator::runIKPass() {
    for (AvatarIKGoal goal : {AvatarIKGoal::LeftFoot, AvatarIKGoal::RightFoot,
                              AvatarIKGoal::LeftHand, AvatarIKGoal::RightHand}) {
        // Weights last for one pass, so a receiver must set them on each call; positions and
        // rotations stay.
        ikGoals_[static_cast<int>(goal)].positionWeight = 0.0f;
        ikGoals_[static_cast<int>(goal)].rotationWeight = 0.0f;
    }
    // Gathered first, so the component list is no longer being walked when receivers run their own
    // code.
    std::vector<AnimatorIKReceiver*> receivers;
    for (const auto& component : gameObject().components()) {
        auto* receiver = dynamic_cast<AnimatorIKReceiver*>(component.get());
        if (receiver != nullptr && component->isActiveAndEnabled()) {
            receivers.push_back(receiver);
        }
    }
    for (AnimatorIKReceiver* receiver : receivers) {
        receiver->onAnimatorIK(*this, 0);
    }
}

void Animator::setIKPosition(AvatarIKGoal goal, const glm::vec3& position) {
    ikGoals_[static_cast<int>(goal)].position = position;
}

void Animator::setIKRotation(AvatarIKGoal goal, const glm::quat& rotation) {
    ikGoals_[static_cast<int>(goal)].rotation = rotation;
}

void Animator::setIKPositionWeight(AvatarIKGoal goal, float weight) {
    ikGoals_[static_cast<int>(goal)].positionWeight = std::clamp(weight, 0.0f, 1.0f);
}

void Animator::setIKRotationWeight(AvatarIKGoal goal, float weight) {
    ikGoals_[static_cast<int>(goal)].rotationWeight = std::clamp(weight, 0.0f, 1.0f);
}

const IKGoalState& Animator::ikGoal(AvatarIKGoal goal) const {
    return ikGoals_[static_cast<int>(goal)];
}

}  // namespace engine
