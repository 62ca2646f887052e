/*
 * Checks coroutines and delayed calls that components start and the scene's scheduler carries on.
 * A sequence runs at once up to its first wait and is then resumed as the test steps frames or
 * seconds. Components write notes as they go, so the order of resumption and the moment a
 * coroutine frame is destroyed can be read from a vector. Several tests end sequences through
 * their object, some of them from inside a running sequence.
 */
#include <string>
#include <vector>

#include "tests/support/test_app.h"

namespace {

// Runs one sequence that notes each step with the game time it resumed at.
class Sequencer : public engine::Behaviour<Sequencer> {
public:
    // Registers ping and steps so that they can be reached by name. realOnly is not registered, so
    // tests start it by calling it directly.
    static void describe(engine::TypeBuilder<Sequencer>& type) {
        type.name("Sequencer").method("ping", &Sequencer::ping).method("steps", &Sequencer::steps);
    }

    std::vector<std::string> notes;
    int pings = 0;

    void ping() { ++pings; }

    // Waits on game time, then on real time, then for a frame, so the last note tells which kind
    // of wait the sequence is held at.
    engine::Task steps() {
        notes.push_back("begin");
        co_await engine::wait(1.0f);
        notes.push_back("after game second");
        co_await engine::waitReal(1.0f);
        notes.push_back("after real second");
        co_await engine::nextFrame();
        notes.push_back("next frame");
    }

    engine::Task realOnly() {
        co_await engine::waitReal(0.5f);
        notes.push_back("real");
    }
};

class SequencesTest : public testing_support::AppTest {
protected:
    // Initialised after the AppTest base, so make() already has what it needs, and each test
    // begins with a fresh Sequencer.
    Sequencer& sequencer = make("sequencer").addComponent<Sequencer>();
};

TEST_F(SequencesTest, RunsToFirstWaitAtOnceThenByTheClock) {
    sequencer.startCoroutine(sequencer.steps());
    EXPECT_EQ(sequencer.notes, std::vector<std::string>{"begin"});
    // The first wait ends between 0.9 s and 1.1 s. The real wait begins only then, so a further
    // 1.1 s is needed to pass it, and one more frame makes sure the last step has run.
    seconds(0.9f);
    EXPECT_EQ(sequencer.notes.size(), 1u);
    seconds(0.2f);
    EXPECT_EQ(sequencer.notes.back(), "after game second");
    seconds(1.1f);
    frames(1);
    EXPECT_EQ(sequencer.notes.back(), "next frame");
    EXPECT_EQ(scene().scheduler().sequenceCount(sequencer), 0u);
}

TEST_F(SequencesTest, EndWithObjectDeactivationOrDestructionButNotWithDisable) {
    sequencer.startCoroutine(sequencer.steps());
    sequencer.setEnabled(false);
    seconds(1.1f);
    EXPECT_EQ(sequencer.notes.back(), "after game second")
        << "a disabled component keeps its sequences";

    // Switching off and straight on again is enough: the sequence ends with the deactivation and
    // activating does not bring it back. The 3 s that follow would otherwise have carried it past
    // its real wait.
    sequencer.gameObject().setActive(false);
    sequencer.gameObject().setActive(true);
    seconds(3.0f);
    EXPECT_EQ(sequencer.notes.back(), "after game second") << "deactivation ends them";

    sequencer.startCoroutine(sequencer.steps());
    scene().destroy(sequencer.gameObject());
    frames(1);
    EXPECT_EQ(scene().find("sequencer"), nullptr);
}

TEST_F(SequencesTest, TimeScaleZeroFreezesGameWaitsAndDelayedCallsNotRealWaits) {
    sequencer.startCoroutine(sequencer.steps());
    sequencer.startCoroutine(sequencer.realOnly());
    sequencer.invoke("ping", 0.5f);
    app.time().timeScale = 0.0f;
    const double frozenAt = app.time().time;
    // Frames go on for 5 s while game time stands still. The 0.5 s real wait ends, but the 1 s
    // game wait and the 0.5 s delayed call do not advance.
    seconds(5.0f);
    EXPECT_EQ(app.time().time, frozenAt);
    EXPECT_EQ(sequencer.notes, (std::vector<std::string>{"begin", "real"}));
    EXPECT_EQ(sequencer.pings, 0);
    app.time().timeScale = 1.0f;
    // 1.1 s of game time passes both the call due at 0.5 s and the wait of 1 s. The sequence has
    // then only just begun its real wait, so its last note is the one after the game second.
    seconds(1.1f);
    EXPECT_EQ(sequencer.pings, 1);
    EXPECT_EQ(sequencer.notes.back(), "after game second");
}

TEST_F(SequencesTest, DelayedCallsByMemberAndByNameRunOnceInDueOrder) {
    std::vector<int> order;
    struct Caller : engine::Behaviour<Caller> {
        static void describe(engine::TypeBuilder<Caller>& type) {
            type.name("Caller").method("first", &Caller::first).method("second", &Caller::second);
        }
        std::vector<int>* order = nullptr;
        void first() { order->push_back(1); }
        void second() { order->push_back(2); }
    };
    auto& caller = make("caller").addComponent<Caller>();
    caller.order = &order;
    // Asked for first but due later, at 0.4 s against 0.2 s, so the order 1, 2 shows that the due
    // time decides and not the order of the requests.
    caller.invoke(&Caller::second, 0.4f);
    EXPECT_TRUE(caller.invoke("first", 0.2f));
    // An unregistered name is refused at the time of the request: the result is false, the log
    // names the missing method, and nothing is scheduled.
    EXPECT_FALSE(caller.invoke("missing", 0.1f));
    EXPECT_TRUE(app.log().contains("Caller.missing"));
    seconds(1.0f);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
}

TEST_F(SequencesTest, ZeroDelayRunsNextFrameAndCancelStopsIt) {
    sequencer.invoke("ping", 0.0f);
    EXPECT_EQ(sequencer.pings, 0);
    frames(1);
    EXPECT_EQ(sequencer.pings, 1);

    sequencer.invokeRepeating("ping", 0.1f, 0.1f);
    // Calls fall due at 0.1, 0.2, 0.3, 0.4 and 0.5 s. Stopping at 0.55 s leaves half an interval
    // before the sixth, and the earlier ping makes the total 6.
    seconds(0.55f);
    EXPECT_TRUE(sequencer.isInvoking("ping"));
    sequencer.cancelInvoke("ping");
    const int counted = sequencer.pings;
    seconds(1.0f);
    EXPECT_EQ(sequencer.pings, counted);
    EXPECT_EQ(counted, 1 + 5);
}

// Notes when the frame of the sequence that holds it is destroyed.
struct FrameWitness {
    // Not owned: the vector must outlive the coroutine frame, because the destructor still writes
    // to it.
    std::vector<std::string>* notes;
    std::string name;
    ~FrameWitness() { notes->push_back(name + " gone"); }
};

// Sequences that end other sequences, or themselves, while the scheduler walks them.
class Stopper : public engine::Behaviour<Stopper> {
public:
    static void describe(engine::TypeBuilder<Stopper>& type) { type.name("Stopper"); }

    std::vector<std::string> notes;

    // Never finishes by itself, so its witness speaks only when the sequence is ended from
    // outside. The name is taken by value because a reference to a temporary would dangle after
    // the first wait.
    engine::Task loop(std::string name) {
        const FrameWitness witness{&notes, name};
        for (;;) {
            co_await engine::nextFrame();
            notes.push_back(name);
        }
    }
    engine::Task stopAfterOneFrame(engine::GameObject& victim) {
        co_await engine::nextFrame();
        // The victim may be this sequence's own object. Even then the body runs on to its end, so
        // "stopped" is still noted.
        victim.setActive(false);
        notes.push_back("stopped");
    }
    // Ends itself with its object, then asks for the next frame as if nothing happened.
    engine::Task stopSelfThenWait(std::vector<std::string>& log) {
        const FrameWitness witness{&log, "waiter"};
        co_await engine::nextFrame();
        // Ends this sequence while its code is still running. The frame cannot be destroyed under
        // running code, so it lasts until the next yield.
        gameObject().setActive(false);
        log.push_back("stopped");
        co_await engine::nextFrame();
        log.push_back("resumed after its end");
    }
};

TEST_F(SequencesTest, EndedFromInsideAWalkTheyNeverResumeAndTheirFramesGoByItsEnd) {
    auto& early = make("early").addComponent<Stopper>();
    auto& stopper = make("stopper").addComponent<Stopper>();
    auto& late = make("late").addComponent<Stopper>();
    early.startCoroutine(early.loop("early"));
    // Sequences are walked in the order they were started: early, the two of stopper, then late.
    // That is why early gets one note in before it is ended, and why "stopped" comes before
    // "self".
    stopper.startCoroutine(stopper.stopAfterOneFrame(early.gameObject()));
    stopper.startCoroutine(stopper.loop("self"));
    late.startCoroutine(late.loop("late"));
    frames(1);
    // The stopper ran after `early` in this frame's walk and ended it: its frame is gone.
    EXPECT_EQ(early.notes, (std::vector<std::string>{"early", "early gone"}));
    EXPECT_EQ(stopper.notes, (std::vector<std::string>{"stopped", "self"}));
    EXPECT_EQ(late.notes, (std::vector<std::string>{"late"}));

    // A sequence that ends its own object's sequences, itself included, mid-walk.
    late.startCoroutine(late.stopAfterOneFrame(late.gameObject()));
    frames(1);
    EXPECT_EQ(late.notes, (std::vector<std::string>{"late", "late", "stopped", "late gone"}));
    EXPECT_EQ(scene().scheduler().sequenceCount(late), 0u);
    frames(1);
    EXPECT_EQ(stopper.notes, (std::vector<std::string>{"stopped", "self", "self", "self"}));

    // Ended by itself while waiting frame by frame: its frame goes as it yields, before the
    // next sequence of the walk runs, and it never resumes again.
    auto& waiter = make("waiter").addComponent<Stopper>();
    auto& after = make("after").addComponent<Stopper>();
    // The waiter writes into the notes of after, so one vector shows the order of events across
    // both objects.
    waiter.startCoroutine(waiter.stopSelfThenWait(after.notes));
    after.startCoroutine(after.loop("after"));
    frames(2);
    EXPECT_EQ(after.notes, (std::vector<std::string>{"stopped", "waiter gone", "after", "after"}));
}

TEST_F(SequencesTest, MethodsByNameStartSequencesAndReachEveryComponent) {
    auto& second = sequencer.gameObject().addComponent<Sequencer>();
    // The result counts the components reached, here the two Sequencers on the same object.
    EXPECT_EQ(sequencer.gameObject().sendMessage("ping"), 2);
    EXPECT_EQ(second.pings, 1);
    // A named method that returns a Task is started as a sequence, not merely called: it runs to
    // its first wait and the scheduler then counts it.
    EXPECT_TRUE(sequencer.callMethod("steps"));
    EXPECT_EQ(sequencer.notes, std::vector<std::string>{"begin"});
    EXPECT_EQ(scene().scheduler().sequenceCount(sequencer), 1u);
}

}  // namespace
