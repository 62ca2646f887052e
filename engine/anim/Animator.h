#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/StateMachineHook.h"
#include "engine/core/engine.h"

namespace engine {

// A move to another state. It fires when every condition it names holds: its trigger is set
// (the transition consumes it), its bool parameter has `boolValue`, and the state has run for
// `exitTime` seconds (scaled by the animator's speed). A transition naming none fires at once.
struct AnimatorTransition {
    static void describe(TypeBuilder<AnimatorTransition>& type) {
        type.name("AnimatorTransition")
            .field("to", &AnimatorTransition::to)
            .field("trigger", &AnimatorTransition::trigger)
            .field("boolParameter", &AnimatorTransition::boolParameter)
            .field("boolValue", &AnimatorTransition::boolValue)
            .field("exitTime", &AnimatorTransition::exitTime);
    }

    std::string to;
    std::string trigger;
    std::string boolParameter;
    bool boolValue = true;
    float exitTime = 0.0f;
};

// A state: its name ("Machine/State" inside a sub-state machine), its transitions in priority
// order and the names of the state hooks (StateHookTypes) attached to it.
struct AnimatorState {
    static void describe(TypeBuilder<AnimatorState>& type) {
        type.name("AnimatorState")
            .field("name", &AnimatorState::name)
            .field("transitions", &AnimatorState::transitions)
            .field("hooks", &AnimatorState::hooks);
    }

    std::string name;
    std::vector<AnimatorTransition> transitions;
    std::vector<std::string> hooks;
};

// A parameter change or state jump made on an animator, kept for tests and transcripts.
struct AnimatorEvent {
    enum class Kind { Trigger, ResetTrigger, Bool, Integer, Play };

    Kind kind;
    std::string name;
    int value = 0;  // the bool (0 or 1) or integer set
    int64_t frame = 0;
};

enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };

// Where a limb is asked to reach on the current inverse-kinematics pass.
struct IKGoalState {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float positionWeight = 0.0f;
    float rotationWeight = 0.0f;
};

// Implemented by components on an animator's object that set limb goals; called after each
// animator update.
class AnimatorIKReceiver {
public:
    virtual ~AnimatorIKReceiver() = default;
    virtual void onAnimatorIK(Animator& animator, int layer) = 0;
};

// An animation controller: parameters, a small state machine and the hooks on its states.
// Enabling puts it in `entryState` (or the first state); the hooks hear that entry at its next
// update. Parameters keep their values across disabling. Each update (while enabled) takes at most
// one transition, the any-state ones first, then calls onStateUpdate and the limb pass. `play`
// jumps at once. With no states defined it accepts any state name, so plain code can drive it.
class Animator : public Behaviour<Animator> {
public:
    static void describe(TypeBuilder<Animator>& type) {
        type.name("Animator")
            .field("states", &Animator::states)
            .field("anyStateTransitions", &Animator::anyStateTransitions)
            .field("entryState", &Animator::entryState)
            .field("speed", &Animator::speed)
            .method("setTrigger", &Animator::setTrigger)
            .method("resetTrigger", &Animator::resetTrigger)
            .method("play", &Animator::play);
    }

    void awake() override;
    void onEnable() override;
    void update() override;

    void setTrigger(std::string name);
    void resetTrigger(std::string name);
    bool isTriggerSet(std::string_view name) const;
    void setBool(const std::string& name, bool value);
    bool getBool(std::string_view name) const;
    void setFloat(const std::string& name, float value);
    float getFloat(std::string_view name) const;
    void setInteger(const std::string& name, int value);
    int getInteger(std::string_view name) const;

    // Leaves the current state and enters `state` now (hooks included). An unknown state is
    // logged as an error naming the object and the state, and nothing changes.
    void play(std::string state);
    const std::string& currentStateName() const { return current_; }
    bool isInState(std::string_view state) const { return current_ == state; }
    // Seconds (times speed) spent in the current state.
    float stateTime() const { return stateTime_; }

    // Attaches a hook to a state or sub-state machine by name.
    void addStateHook(std::string state, std::shared_ptr<StateMachineHook> hook);

    void setIKPosition(AvatarIKGoal goal, const glm::vec3& position);
    void setIKRotation(AvatarIKGoal goal, const glm::quat& rotation);
    void setIKPositionWeight(AvatarIKGoal goal, float weight);
    void setIKRotationWeight(AvatarIKGoal goal, float weight);
    const IKGoalState& ikGoal(AvatarIKGoal goal) const;

    const std::vector<AnimatorEvent>& events() const { return events_; }

    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyStateTransitions;
    std::string entryState;
    float speed = 1.0f;

private:
    struct AttachedHook {
        std::string state;
        std::shared_ptr<StateMachineHook> hook;
    };

    const AnimatorState* findState(std::string_view name) const;
    bool knowsState(std::string_view name) const;
    void attachContentHooks();
    void enterEntryState();
    void record(AnimatorEvent::Kind kind, const std::string& name, int value);
    bool takeTransition();
    bool takeFirstOf(const std::vector<AnimatorTransition>& transitions);
    bool conditionsHold(const AnimatorTransition& transition) const;
    void changeState(const std::string& next);
    void callEnterHooks(const std::string& previous);
    void callExitHooks(const std::string& next);
    void callUpdateHooks();
    void runIKPass();

    std::string current_;
    float stateTime_ = 0.0f;
    bool enterPending_ = false;
    std::map<std::string, bool, std::less<>> triggers_;
    std::map<std::string, bool, std::less<>> bools_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, int, std::less<>> integers_;
    std::vector<AttachedHook> hooks_;
    IKGoalState ikGoals_[4];
    std::vector<AnimatorEvent> events_;
};

}  // namespace engine
