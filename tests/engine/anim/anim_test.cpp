/*
 * Checks how an Animator changes state and which hooks it calls on the way. animatorWith builds
 * one from a list of states, and JournalHook writes each call it gets into the test's journal.
 * Comparing whole journals makes an extra or misplaced call fail as surely as a missing one.
 * States change through triggers and elapsed time while frames run, or at once through play.
 */
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "tests/support/test_app.h"

namespace {

using engine::AnimatorState;
using engine::AnimatorTransition;

// Writes every call it receives into a journal.
class JournalHook : public engine::StateMachineHook {
public:
    explicit JournalHook(std::vector<std::string>& journal) : journal_(&journal) {}
    void onStateEnter(engine::Animator&, const std::string& state) override {
        journal_->push_back("enter " + state);
    }
    void onStateExit(engine::Animator&, const std::string& state) override {
        journal_->push_back("exit " + state);
    }
    void onStateMachineEnter(engine::Animator&, const std::string& machine) override {
        journal_->push_back("machine " + machine);
    }

private:
    // Not owned: the journal has to outlive the hook, which the Animator may keep through a shared
    // pointer.
    std::vector<std::string>* journal_;
};

AnimatorTransition on(std::string trigger, std::string to) {
    AnimatorTransition transition;
    transition.trigger = std::move(trigger);
    transition.to = std::move(to);
    return transition;
}

// Sets no trigger, so time spent in the state is what ends it.
AnimatorTransition after(float seconds, std::string to) {
    AnimatorTransition transition;
    transition.exitTime = seconds;
    transition.to = std::move(to);
    return transition;
}

class AnimTest : public testing_support::AppTest {
protected:
    engine::Animator& animatorWith(std::vector<AnimatorState> states) {
        engine::Animator* made = nullptr;
        // The states are assigned inside the batch because awake waits for the batch to end; the
        // Animator then wakes with its states in place.
        scene().buildInBatch([&] {
            made = &make("scoreDisplay").addComponent<engine::Animator>();
            made->states = std::move(states);
        });
        return *made;
    }
};

TEST_F(AnimTest, TriggerChangesStateOnceAndCallsTheHooks) {
    // The first state listed is the one the Animator starts in.
    auto& animator = animatorWith(
        {{"idle", {on("start", "celebrate")}, {}}, {"celebrate", {after(1.0f, "idle")}, {}}});
    animator.addStateHook("celebrate", std::make_shared<JournalHook>(journal));
    EXPECT_EQ(animator.currentStateName(), "idle");

    animator.setTrigger("start");
    frames(1);
    EXPECT_EQ(animator.currentStateName(), "celebrate");
    EXPECT_FALSE(animator.isTriggerSet("start"));  // consumed
    EXPECT_EQ(journal, std::vector<std::string>{"enter celebrate"});

    // Slightly more than the exit time of 1.0, so the timed transition is due.
    seconds(1.1f);
    EXPECT_EQ(animator.currentStateName(), "idle");
    // The hook was added to celebrate alone, so the return to idle leaves only the exit entry.
    EXPECT_EQ(journal, (std::vector<std::string>{"enter celebrate", "exit celebrate"}));
    ASSERT_EQ(animator.events().size(), 1u);
    EXPECT_EQ(animator.events()[0].kind, engine::AnimatorEvent::Kind::Trigger);
    EXPECT_EQ(animator.events()[0].name, "start");
}

TEST_F(AnimTest, MachineHookHearsTheMachineEnteredOnlyFromOutside) {
    // The part before the slash names the machine. walk comes first so that the move to Idle/look
    // enters Idle from outside.
    auto& animator = animatorWith({{"walk", {}, {}}, {"Idle/look", {}, {}}, {"Idle/sit", {}, {}}});
    animator.addStateHook("Idle", std::make_shared<JournalHook>(journal));
    frames(1);
    animator.play("Idle/look");
    animator.play("Idle/sit");
    // The hook on the machine hears its inner states too. Going from look to sit stays inside, so
    // there is no second "machine Idle".
    EXPECT_EQ(journal, (std::vector<std::string>{"machine Idle", "enter Idle/look",
                                                 "exit Idle/look", "enter Idle/sit"}));
}

TEST_F(AnimTest, ContentHooksComeFromTheHookTypesAndUnknownNamesAreErrors) {
    // The type is registered before the Animator is built, because hook names are looked up then:
    // the error for "missing" is logged before a frame has run.
    app.service<engine::StateHookTypes>().add(
        "journal", [this] { return std::make_unique<JournalHook>(journal); });
    auto& animator = animatorWith({{"run", {}, {"journal", "missing"}}, {"rest", {}, {}}});
    EXPECT_TRUE(app.log().contains(
        "Animator scoreDisplay: state \"run\" names unknown state hook \"missing\""));
    frames(1);
    // An unknown name is logged and changes nothing: run stays current and gets no exit call.
    animator.play("lie");
    EXPECT_TRUE(app.log().contains("Animator scoreDisplay: no state \"lie\" to play"));
    EXPECT_EQ(animator.currentStateName(), "run");
    EXPECT_EQ(journal, std::vector<std::string>{"enter run"});
}

}  // namespace
