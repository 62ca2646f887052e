/*
 * Pins down the order in which the scene and the App call hooks. Recorders and small local
 * components write each call into a journal, the test drives the scene and runs frames, and the
 * whole journal is compared with the expected one. Tests often clear the journal partway, so that
 * set-up calls stay out of the comparison. The last part does the same for frame systems that are
 * added or removed while the App is walking them.
 */
#include <functional>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/hook_recorder.h"
#include "tests/support/test_app.h"

namespace {

using testing_support::record;
using Journal = std::vector<std::string>;

struct LifecycleCase {
    // Becomes part of the test's name, so it has to be unique among the cases and made of letters,
    // digits and underscores.
    std::string name;
    // Builds objects and drives the scene; hooks land in the journal.
    std::function<void(engine::Scene&, Journal&, testing_support::AppTest&)> act;
    // The full journal in order, where "--" is a mark the case itself writes to separate two
    // phases.
    Journal expected;
};

// Test listings and failures name the case, not its bytes.
void PrintTo(const LifecycleCase& lifecycle, std::ostream* out) {
    *out << lifecycle.name;
}

class LifecycleTest : public testing_support::AppTest,
                      public ::testing::WithParamInterface<LifecycleCase> {
public:
    // The case lambdas are not members of the fixture and receive it as an AppTest, so they cast
    // it to LifecycleTest and step frames through this public method.
    void runFrames(int count) { frames(count); }
};

engine::GameObject& tree(engine::Scene& scene, Journal& journal) {
    // parent { childA, childB }, built in one batch so every awake sees the whole tree.
    engine::GameObject* parent = nullptr;
    scene.buildInBatch([&] {
        parent = &scene.createObject("parent");
        record(*parent, journal);
        record(scene.createObject("childA", parent), journal);
        record(scene.createObject("childB", parent), journal);
    });
    // The pointer was filled by the lambda, which has run by the time buildInBatch returns. The
    // scene owns the object, so the reference stays good until it is destroyed.
    return *parent;
}

TEST_P(LifecycleTest, HooksArriveInOrder) {
    GetParam().act(scene(), journal, *this);
    EXPECT_EQ(journal, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Hierarchies, LifecycleTest,
    ::testing::Values(
        LifecycleCase{
            "ActivationParentFirstStartChildrenFirst",
            [](engine::Scene& scene, Journal& journal, auto& test) {
                tree(scene, journal);
                // awake and onEnable need no frame, but start does; without this the three start
                // entries would be missing.
                static_cast<LifecycleTest&>(test).runFrames(1);
            },
            {"parent.awake", "parent.onEnable", "childA.awake", "childA.onEnable", "childB.awake",
             "childB.onEnable", "childA.start", "childB.start", "parent.start"}},
        LifecycleCase{"DeactivationChildrenFirstAndOnlyLiveOnes",
                      [](engine::Scene& scene, Journal& journal, auto&) {
                          engine::GameObject& parent = tree(scene, journal);
                          // childB is switched off first and its onDisable cleared from the
                          // journal. Deactivating the parent then reports childA and the parent
                          // only, as childB is no longer live.
                          parent.child(1)->setActive(false);
                          journal.clear();
                          parent.setActive(false);
                      },
                      {"childA.onDisable", "parent.onDisable"}},
        LifecycleCase{"InactiveParentDefersAwakeUntilActivated",
                      [](engine::Scene& scene, Journal& journal, auto& test) {
                          engine::GameObject& parent = scene.createObject("parent");
                          // Must come before the child is made, or the child would awake at once.
                          // The two frames that follow must add nothing ahead of the mark.
                          parent.setActive(false);
                          record(scene.createObject("child", &parent), journal);
                          static_cast<LifecycleTest&>(test).runFrames(2);
                          journal.push_back("--");
                          parent.setActive(true);
                          static_cast<LifecycleTest&>(test).runFrames(1);
                      },
                      {"--", "child.awake", "child.onEnable", "child.start"}},
        LifecycleCase{"ReactivationRepeatsEnableNotAwakeOrStart",
                      [](engine::Scene& scene, Journal& journal, auto& test) {
                          engine::GameObject& object = scene.createObject("object");
                          record(object, journal);
                          static_cast<LifecycleTest&>(test).runFrames(1);
                          // Off and on again after start has run: this adds one onDisable and one
                          // onEnable, and the frame after it must not bring a second start.
                          object.setActive(false);
                          object.setActive(true);
                          static_cast<LifecycleTest&>(test).runFrames(1);
                      },
                      {"object.awake", "object.onEnable", "object.start", "object.onDisable",
                       "object.onEnable"}},
        LifecycleCase{
            "DisabledComponentAwakesButDoesNotStart",
            [](engine::Scene& scene, Journal& journal, auto& test) {
                engine::GameObject& object = scene.createObject("object");
                scene.buildInBatch([&] {
                    engine::GameObject& staged = scene.createObject("staged");
                    // Disabling inside the batch happens before awake is called, so the recorder
                    // awakes without an onEnable. Outside a batch it would already have been
                    // enabled.
                    record(staged, journal).setEnabled(false);
                });
                static_cast<LifecycleTest&>(test).runFrames(1);
                journal.push_back("--");
                // Enabling gives onEnable, and the next frame gives the start that was held back
                // while the component was disabled.
                scene.find("staged")->getComponent<testing_support::HookRecorder>()->setEnabled(
                    true);
                static_cast<LifecycleTest&>(test).runFrames(1);
                (void)object;
            },
            {"staged.awake", "--", "staged.onEnable", "staged.start"}},
        LifecycleCase{
            "DestructionIsDeferredToFrameEnd",
            [](engine::Scene& scene, Journal& journal, auto& test) {
                engine::GameObject& parent = tree(scene, journal);
                static_cast<LifecycleTest&>(test).runFrames(1);
                journal.clear();
                scene.destroy(parent);
                // destroy has only marked the tree at this point, so the child can still be found.
                // After the frame, every onDisable comes before the first onDestroy, each pass
                // going from the last child up to the parent.
                journal.push_back(scene.find("childA") != nullptr ? "still there" : "gone");
                static_cast<LifecycleTest&>(test).runFrames(1);
                journal.push_back(scene.find("childA") != nullptr ? "still there" : "gone");
            },
            {"still there", "childB.onDisable", "childA.onDisable", "parent.onDisable",
             "childB.onDestroy", "childA.onDestroy", "parent.onDestroy", "gone"}}),
    [](const ::testing::TestParamInfo<LifecycleCase>& info) { return info.param.name; });

TEST_F(LifecycleTest, PerFrameHooksOnlyForLiveStartedComponentsInCreationOrder) {
    engine::GameObject& first = make("first");
    record(first, journal, true);
    engine::GameObject& second = make("second");
    record(second, journal, true);
    frames(1);
    first.setActive(false);
    // Also drops the onDisable that deactivating first has just written, so the expected list
    // begins with second's frame.
    journal.clear();
    frames(1);
    // first was started in frame 1, so coming back gives it onEnable but no second start, and it
    // joins the same frame's updates.
    first.setActive(true);
    frames(1);
    // Frame 2: only second; frame 3: first is back ahead of second (creation order).
    const Journal expected = {"second.fixedUpdate", "second.update",     "second.lateUpdate",
                              "first.onEnable",     "first.fixedUpdate", "second.fixedUpdate",
                              "first.update",       "second.update",     "first.lateUpdate",
                              "second.lateUpdate"};
    EXPECT_EQ(journal, expected);
}

// Notes its updates like a recorder, but is a type of its own.
struct Ticker : engine::Behaviour<Ticker> {
    // The type name is what sets it apart here: updates are grouped by component type, and a
    // Ticker forms a group separate from the recorders.
    static void describe(engine::TypeBuilder<Ticker>& type) { type.name("Ticker"); }
    Journal* journal = nullptr;
    void update() override { journal->push_back(gameObject().name() + ".tick"); }
};

TEST_F(LifecycleTest, UpdatesRunGroupedByTypeInTheOrderTypesJoinedAndCreationOrderWithin) {
    auto ticker = [&](const std::string& name) {
        make(name).addComponent<Ticker>().journal = &journal;
    };
    ticker("a");
    record(make("b"), journal, true);
    ticker("c");
    frames(1);
    journal.clear();
    frames(1);
    // Ticker joined first through a, so its whole group updates before the recorder's. c therefore
    // ticks ahead of b although it was created later. Ticker has only an update, so the fixed and
    // late phases show b alone.
    EXPECT_EQ(journal, (Journal{"b.fixedUpdate", "a.tick", "c.tick", "b.update", "b.lateUpdate"}));

    // After a load the next scene's types are grouped afresh.
    scene().clearForLoad();
    // The recorder type now joins first. d and f update before e, the reverse of the group order
    // above, which shows that the order from before the load is not kept.
    record(make("d"), journal, true);
    ticker("e");
    record(make("f"), journal, true);
    frames(1);
    journal.clear();
    frames(1);
    EXPECT_EQ(journal, (Journal{"d.fixedUpdate", "f.fixedUpdate", "d.update", "f.update", "e.tick",
                                "d.lateUpdate", "f.lateUpdate"}));
}

// The front ends end a run on an error thrown from a frame; the App must be left outside the
// frame for that (closing down, loading) and run the next frame as usual.
TEST_F(LifecycleTest, AnErrorThrownFromAFrameLeavesTheAppOutsideAFrame) {
    struct Thrower : engine::Behaviour<Thrower> {
        static void describe(engine::TypeBuilder<Thrower>& type) { type.name("Thrower"); }
        bool armed = true;
        void update() override {
            // exchange disarms the component before the throw, so just the first update fails and
            // the next frame can run through.
            if (std::exchange(armed, false)) {
                throw std::runtime_error("broken update");
            }
        }
    };
    make("thrower").addComponent<Thrower>();
    EXPECT_THROW(frames(1), std::runtime_error);
    EXPECT_FALSE(app.inFrame());
    // Read after the failed frame, so the test does not depend on whether that frame was counted.
    const int64_t before = app.time().frameCount;
    frames(1);
    EXPECT_EQ(app.time().frameCount, before + 1);
}

TEST_F(LifecycleTest, ChangesDuringAWalkWaitForTheNextFrame) {
    // A component that, in update, disables the one after it and makes a new object.
    struct Spawner : engine::Behaviour<Spawner> {
        static void describe(engine::TypeBuilder<Spawner>& type) { type.name("Spawner"); }
        Journal* journal = nullptr;
        testing_support::HookRecorder* victim = nullptr;
        // Limits the change to the first update; otherwise every frame would create another "late"
        // object.
        bool done = false;
        void update() override {
            if (done) {
                return;
            }
            done = true;
            // The spawner's type joined first, so this runs while the victim's update is still
            // ahead in the same walk.
            victim->setEnabled(false);
            record(scene().createObject("late"), *journal, true);
        }
    };
    auto& spawner = make("spawner").addComponent<Spawner>();
    spawner.journal = &journal;
    spawner.victim = &record(make("victim"), journal, true);
    // Removes the victim's awake and onEnable, which were written when it was made.
    journal.clear();
    // Frame 1 gives the first four entries, up to late.onEnable. Frame 2 starts the new object and
    // runs its three per-frame hooks, and frame 3 repeats those three: 4 + 4 + 3 = 11 entries.
    frames(3);
    // The victim's update in the walk that disabled it is skipped; the new object waits for the
    // next frame's start before its first per-frame hook.
    const Journal expected = {"victim.start",  "victim.onDisable", "late.awake",
                              "late.onEnable", "late.start",       "late.fixedUpdate",
                              "late.update",   "late.lateUpdate",  "late.fixedUpdate",
                              "late.update",   "late.lateUpdate"};
    EXPECT_EQ(journal, expected);
}

// A frame system that notes its end of frame; the first one of a run takes out another system
// and puts in a new one from inside its own call.
class NotingSystem : public engine::FrameSystem {
public:
    NotingSystem(engine::App& app, Journal& journal, std::string name)
        : app_(&app), journal_(&journal), name_(std::move(name)) {
        // The App is given this object itself, so it must stay at one address while registered.
        // That is why copying is deleted below, which also rules out moving.
        app.addSystem(*this);
    }
    // Uses the App, so a system must be destroyed before the App is.
    ~NotingSystem() override { app_->removeSystem(*this); }
    NotingSystem(const NotingSystem&) = delete;
    NotingSystem& operator=(const NotingSystem&) = delete;

    void endOfFrame() override {
        journal_->push_back(name_);
        if (onFirstCall) {
            // exchange empties the member before the call, so the callback runs once even if
            // endOfFrame is entered again. The function being run lives in the temporary, not in
            // the member.
            std::exchange(onFirstCall, {})();
        }
    }

    // May be left empty, in which case endOfFrame only writes the name.
    std::function<void()> onFirstCall;

private:
    engine::App* app_;
    Journal* journal_;
    std::string name_;
};

class FrameSystemsTest : public testing_support::AppTest,
                         public ::testing::WithParamInterface<int> {};

TEST_P(FrameSystemsTest, SystemsChangedDuringAWalkTakeEffectFromTheNextWalk) {
    std::vector<std::unique_ptr<NotingSystem>> systems;
    for (int index = 0; index < GetParam(); ++index) {
        systems.push_back(std::make_unique<NotingSystem>(app, journal, std::to_string(index)));
    }
    std::unique_ptr<NotingSystem> added;
    // The callback refers to local variables of the test. That holds because it runs inside the
    // first frames call, while they are still alive.
    systems.front()->onFirstCall = [&] {
        // The last system is taken out before its turn, so it must be skipped in this very walk,
        // while the one added next has to wait for the following walk.
        app.removeSystem(*systems.back());
        added = std::make_unique<NotingSystem>(app, journal, "added");
    };
    frames(1);
    Journal expected;
    // Stops one short because the last system was removed. With 3 systems the first frame gives 0,
    // 1 and the second gives 0, 1, added.
    for (int index = 0; index + 1 < GetParam(); ++index) {
        expected.push_back(std::to_string(index));
    }
    EXPECT_EQ(journal, expected);
    journal.clear();
    frames(1);
    expected.push_back("added");
    EXPECT_EQ(journal, expected);
    // Removed already: its destructor's removal finds nothing to do.
    systems.back().reset();
}

// A few systems, as a run has, and more than fit the walk's copy on the stack.
INSTANTIATE_TEST_SUITE_P(Lifecycle, FrameSystemsTest, ::testing::Values(3, 40));

}  // namespace
