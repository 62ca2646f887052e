/*
 * Runs a scene inside a live app and checks what it holds after objects are built, found,
 * destroyed, instantiated from templates or replaced by a load. Each test steps frames by hand,
 * because destruction, and loads asked for during a frame, are carried out at the frame's end. The
 * load tests register builders under scene indices, load them, and then look objects up or compare
 * census counts. The last tests cover the services an app holds and seeded random draws.
 */
#include <optional>

#include <glm/gtc/epsilon.hpp>

#include "tests/support/hook_recorder.h"
#include "tests/support/test_app.h"

namespace {

class SceneTest : public testing_support::AppTest {};

// A component without hooks of its own, so adding it changes what a scene holds but runs no code
// in a frame. Its value shows which component a lookup came back with.
struct Marker : engine::Behaviour<Marker> {
    static void describe(engine::TypeBuilder<Marker>& type) {
        type.name("Marker").field("value", &Marker::value);
    }
    int value = 0;
};

TEST_F(SceneTest, FindsByNamePathTagAndTypeAmongActiveObjects) {
    engine::GameObject& root = make("root");
    engine::GameObject& body = make("body", &root);
    body.setTag("Enemy");
    body.addComponent<Marker>().value = 7;
    engine::GameObject& hidden = make("hidden");
    hidden.setTag("Enemy");
    hidden.setActive(false);

    // A bare name reaches a child as well as a root, and a path spells out the steps from the
    // root. The inactive object shares the tag with body, so the tag search has something to leave
    // out; findIncludingInactive alone returns it.
    EXPECT_EQ(scene().find("body"), &body);
    EXPECT_EQ(scene().find("root/body"), &body);
    EXPECT_EQ(scene().find("hidden"), nullptr);
    EXPECT_EQ(scene().findIncludingInactive("hidden"), &hidden);
    EXPECT_EQ(scene().findAllWithTag("Enemy"), std::vector<engine::GameObject*>{&body});
    EXPECT_EQ(scene().findObjectOfType<Marker>()->value, 7);
    // The root has no Marker, so the search down must reach its child. The search up begins at the
    // object itself, which is why body finds its own.
    EXPECT_EQ(root.getComponentInChildren<Marker>()->value, 7);
    EXPECT_EQ(body.getComponentInParent<Marker>()->value, 7);
}

TEST_F(SceneTest, ABatchIsLiveAsAWholeBeforeAnyComponentWakes) {
    struct Finder : engine::Behaviour<Finder> {
        static void describe(engine::TypeBuilder<Finder>& type) { type.name("Finder"); }
        bool found = false;
        // Looks for objects that are created after this component within the same batch. They can
        // be found only because awake is held back until the whole batch has been built.
        void awake() override { found = scene().find("later/child") != nullptr; }
    };
    Finder* finder = nullptr;
    scene().buildInBatch([&] {
        finder = &make("first").addComponent<Finder>();
        make("child", &make("later"));
    });
    EXPECT_TRUE(finder->found);
}

TEST_F(SceneTest, RefsTurnNullOnlyAfterDeferredDestruction) {
    engine::GameObject& object = make("object");
    engine::Ref<Marker> marker = object.addComponent<Marker>();
    engine::Ref<engine::GameObject> ref = object;
    scene().destroy(object);
    EXPECT_TRUE(ref) << "destruction waits for the end of the frame";
    // Only the object was handed to destroy, but its component ends with it at the end of this
    // frame, so both refs turn null.
    frames(1);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(marker);
}

TEST_F(SceneTest, ContentsVersionMovesOnlyWhenObjectsOrComponentsComeOrGo) {
    engine::GameObject& object = make("object");
    frames(1);
    std::uint64_t seen = scene().contentsVersion();
    // Tells whether the version changed since the last call and takes the new value as the next
    // baseline, so each expectation covers only the steps just before it.
    const auto moved = [&] {
        const bool changed = scene().contentsVersion() != seen;
        seen = scene().contentsVersion();
        return changed;
    };
    frames(3);
    object.setActive(false);
    object.setActive(true);
    EXPECT_FALSE(moved()) << "frames and activation change no contents";
    engine::Component& marker = object.addComponent<Marker>();
    EXPECT_TRUE(moved()) << "a component made";
    scene().destroy(marker);
    // Destruction is carried out at the end of a frame, so one has to pass before the version can
    // show it.
    frames(1);
    EXPECT_TRUE(moved()) << "a component ended";
    make("other");
    EXPECT_TRUE(moved()) << "an object made";
    scene().destroy(object);
    frames(1);
    EXPECT_TRUE(moved()) << "an object ended";
}

TEST_F(SceneTest, AChildDestroyedWithItsParentInOneFrameEndsOnce) {
    engine::GameObject& parent = make("parent");
    engine::GameObject& child = make("child", &parent);
    testing_support::record(child, journal);
    engine::Ref<engine::GameObject> ref = child;
    // The child is now due to end twice, once through its parent and once by its own request.
    // Exactly one onDestroy in the journal shows that the two requests do not add up.
    scene().destroy(parent);
    scene().destroy(child);
    frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "child.onDestroy"), 1);
    EXPECT_TRUE(scene().objects().empty());
}

TEST_F(SceneTest, TimedDestructionCountsGameTime) {
    engine::Ref<engine::GameObject> ref = make("wreck");
    scene().destroy(*ref, 1.0f);
    // 0.9 s falls short of the 1 s delay and the next 0.2 s brings the total to 1.1 s, which
    // leaves room on both sides for the length of a frame.
    seconds(0.9f);
    EXPECT_TRUE(ref);
    seconds(0.2f);
    EXPECT_FALSE(ref);
}

TEST_F(SceneTest, TemplatesBuildFreshTreesAtAPose) {
    // The builder runs anew for each instantiate, so the two cars share neither their root nor
    // their wheel. It fills in the root it is given, and children are made through that root's
    // scene.
    const engine::ObjectTemplate car("car", [](engine::GameObject& root) {
        root.setTag("Enemy");
        root.addComponent<Marker>().value = 3;
        root.scene().createObject("wheel", &root).transform().setLocalPosition({1, 0, 0});
    });
    engine::GameObject& first =
        scene().instantiate(car, {10, 0, 0}, engine::quatFromEuler({0, 90, 0}));
    engine::GameObject& second = scene().instantiate(car, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    EXPECT_NE(&first, &second);
    EXPECT_EQ(first.tag(), "Enemy");
    EXPECT_TRUE(first.activeInHierarchy());
    const glm::vec3 wheel = first.findChild("wheel")->transform().position();
    // A turn of 90 degrees about Y takes the wheel's local (1, 0, 0) to (0, 0, -1), and the root's
    // (10, 0, 0) is then added, giving (10, 0, -1). The tolerance absorbs the rounding of the
    // turn.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(wheel, glm::vec3(10, 0, -1), 1e-4f)));
}

class SceneLoadTest : public SceneTest {
protected:
    // Registers the scenes without loading either, so each test chooses its own starting point.
    // The indices have a gap, which lets a test ask for one that was never added.
    SceneLoadTest() {
        app.scenes().add(0, "menu", [](engine::Scene& scene) { scene.createObject("menuRoot"); });
        app.scenes().add(6, "gameplay", [](engine::Scene& scene) {
            scene.createObject("gameRoot").addComponent<Marker>();
        });
    }
};

TEST_F(SceneLoadTest, LoadReplacesObjectsButKeepsThoseKeptOnLoad) {
    app.scenes().load(0);
    engine::GameObject& service = make("service");
    service.keepOnLoad();
    testing_support::record(service, journal);
    app.scenes().load(6);
    EXPECT_EQ(scene().buildIndex(), 6);
    EXPECT_EQ(scene().find("menuRoot"), nullptr);
    EXPECT_NE(scene().find("gameRoot"), nullptr);
    EXPECT_EQ(scene().find("service"), &service);
    // The recorder was attached before the second load, so a kept object that was disabled,
    // destroyed or woken again by that load would have left further entries here.
    EXPECT_EQ(journal, (std::vector<std::string>{"service.awake", "service.onEnable"}));
    EXPECT_THROW(app.scenes().load(3), engine::Error);
}

// Keeps a sequence waiting and a repeating call going for as long as it lives.
struct Ticker : engine::Behaviour<Ticker> {
    static void describe(engine::TypeBuilder<Ticker>& type) {
        // The name has to be registered because invokeRepeating finds the method by its string.
        type.name("Ticker").method("tick", &Ticker::tick);
    }
    // Leaves one sequence and one delayed call pending for each live Ticker, which is what the
    // census counts below rely on. The 1000 s wait is far longer than the test runs, so it does
    // not finish by itself.
    void start() override {
        startCoroutine(waitLong());
        invokeRepeating("tick", 0.5f, 0.5f);
    }
    // Does nothing, but overriding it gives the Ticker the update hook that the census counts.
    void update() override {}
    void tick() {}
    engine::Task waitLong() { co_await engine::wait(1000.0f); }
};

// Loading back and forth for long: what the scene holds after each load of a scene is what it
// held after its first, and nothing scheduled by the objects a load ended is kept.
TEST_F(SceneLoadTest, LoadsLeaveOnlyTheKeptObjectsAndTheirWork) {
    app.scenes().add(7, "ticking", [](engine::Scene& scene) {
        for (int index = 0; index < 5; ++index) {
            scene.createObject("ticker").addComponent<Ticker>();
        }
    });
    app.scenes().load(0);
    engine::GameObject& service = make("service");
    service.keepOnLoad();
    service.addComponent<Ticker>();
    make("part", &service).addComponent<Marker>();
    frames(1);
    std::optional<engine::SceneCensus> first;
    for (int round = 0; round < 50; ++round) {
        app.scenes().load(7);
        frames(3);
        const engine::SceneCensus ticking = scene().census();
        // The five tickers of this scene and the one on the kept service make 6 of each. The
        // frames before the census give start time to run.
        EXPECT_EQ(ticking.sequences, 6u);
        EXPECT_EQ(ticking.delayedCalls, 6u);
        app.scenes().load(0);
        frames(3);
        const engine::SceneCensus menu = scene().census();
        // The first round sets the baseline, so even one object left over per round would make a
        // later round differ from it.
        if (!first) {
            first = menu;
        }
        EXPECT_EQ(menu.objects, first->objects) << "round " << round;
        // The service and its child: only the service was marked, and part is kept along with it.
        EXPECT_EQ(menu.keptObjects, 2u);
        EXPECT_EQ(menu.hooks, 1u) << "the kept ticker's update only";
        EXPECT_EQ(menu.sequences, 1u);
        EXPECT_EQ(menu.delayedCalls, 1u);
        // One entry for the kept ticker's sequence and one for its repeating call. A higher number
        // would mean that entries of the five ended tickers are still there.
        EXPECT_EQ(menu.schedulerEntries, 2u) << "ended work of the ticking scene is kept";
        EXPECT_EQ(menu.queued, 0u);
    }
    // One load before the loop and two in each of the 50 rounds: 1 + 2 * 50 = 101.
    EXPECT_EQ(app.scenes().loadsDone(), 101);
}

TEST_F(SceneLoadTest, LoadDuringAFrameHappensAtItsEnd) {
    app.scenes().load(0);
    struct Loader : engine::Behaviour<Loader> {
        static void describe(engine::TypeBuilder<Loader>& type) { type.name("Loader"); }
        // Asks for the load from inside an object that the load will end, so carrying it out at
        // once would destroy the component while its update is running.
        void update() override { app().scenes().load(6); }
    };
    make("loader").addComponent<Loader>();
    frames(1);
    EXPECT_EQ(scene().buildIndex(), 6);
    EXPECT_EQ(scene().find("loader"), nullptr);
}

TEST_F(SceneLoadTest, WorkRunAsFrameWorkLoadsOnlyAfterItReturns) {
    app.scenes().load(0);
    bool menuStillThere = false;
    // The callable counts as part of a frame, so the load it asks for is put off and menuRoot can
    // still be found inside it. No frame is stepped afterwards: the load is done by the time
    // runAsFrameWork returns.
    app.runAsFrameWork([&] {
        app.scenes().load(6);
        menuStillThere = scene().find("menuRoot") != nullptr;
    });
    EXPECT_TRUE(menuStillThere);
    EXPECT_EQ(scene().buildIndex(), 6);
}

TEST_F(SceneLoadTest, BackgroundLoadReportsRisingProgressThenCompletes) {
    app.scenes().load(0);
    std::shared_ptr<engine::AsyncLoad> load = app.scenes().loadAsync(6);
    std::vector<float> progress;
    while (!load->isDone()) {
        frames(1);
        progress.push_back(load->progress());
        // Stops a load that never completes from looping forever; ASSERT leaves the test, where
        // EXPECT would carry on.
        ASSERT_LT(progress.size(), 100u);
    }
    // Equal neighbours count as sorted, so progress may stand still for a frame but must not fall.
    // The checks after it show that 1.0 is reached only with the last reading.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_GT(progress.size(), 1u);
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_LT(progress[progress.size() - 2], 1.0f);
    EXPECT_NE(scene().find("gameRoot"), nullptr);
}

TEST_F(SceneLoadTest, ASceneThatFailsToPrepareFailsTheStartButLeavesALiveSceneAlone) {
    app.scenes().add(
        2, "broken", [](engine::Scene& scene) { scene.createObject("brokenRoot"); },
        [] { throw engine::Error("broken.json: object 'a': field 'x'"); });
    EXPECT_THROW(app.scenes().load(2), engine::Error) << "no live scene to stay in";
    app.scenes().load(6);
    std::vector<std::string> errors;
    app.log().setSink([&](const engine::LogLine& line) { errors.push_back(line.text); });
    // With scene 6 live the same failure is logged instead of thrown. This load and the background
    // one below each add a line, which makes the two errors expected.
    app.scenes().load(2);
    std::shared_ptr<engine::AsyncLoad> load = app.scenes().loadAsync(2);
    frames(8);
    EXPECT_EQ(scene().buildIndex(), 6);
    EXPECT_NE(scene().find("gameRoot"), nullptr);
    EXPECT_EQ(scene().find("brokenRoot"), nullptr);
    EXPECT_FALSE(load->isDone()) << "a refused load is never reported done";
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(
        errors[0],
        "scene 2 (broken) cannot be loaded, scene 6 stays: broken.json: object 'a': field 'x'");
}

TEST_F(SceneTest, ServicesLiveInTheAppAndCurrentAppIsThisOne) {
    struct Counter {
        int value = 0;
    };
    app.service<Counter>().value = 4;
    EXPECT_EQ(engine::App::current().service<Counter>().value, 4);
    {
        // A newly made app becomes the current one, and the outer app is current again when this
        // block ends. The inner one starts without a Counter, so services belong to an app and are
        // not shared across the process.
        engine::App inner;
        EXPECT_EQ(&engine::App::current(), &inner);
        EXPECT_EQ(inner.findService<Counter>(), nullptr);
        // A type found missing (the absence is remembered) is found once it is made.
        EXPECT_EQ(inner.findService<Counter>(), nullptr);
        inner.service<Counter>().value = 7;
        EXPECT_EQ(inner.findService<Counter>()->value, 7);
    }
    EXPECT_EQ(&engine::App::current(), &app);
}

TEST_F(SceneTest, RequiredServicesAreNeverMadeOnDemand) {
    struct Installed {
        int value = 0;
    };
    try {
        app.require<Installed>();
        ADD_FAILURE() << "a missing service was required without a failure";
    } catch (const engine::Error& error) {
        EXPECT_NE(std::string(error.what()).find("Installed is not installed"), std::string::npos)
            << error.what();
    }
    // The failed require must not have created the service as a side effect, unlike service(),
    // which makes one on first use.
    EXPECT_EQ(app.findService<Installed>(), nullptr);
    app.installService(std::make_unique<Installed>()).value = 3;
    EXPECT_EQ(app.require<Installed>().value, 3);
}

TEST_F(SceneTest, SameSeedSameDraws) {
    engine::Random a(42);
    engine::Random b(42);
    for (int draw = 0; draw < 100; ++draw) {
        const int value = a.range(0, 5);
        EXPECT_EQ(value, b.range(0, 5));
        EXPECT_GE(value, 0);
        EXPECT_LT(value, 5);
    }
    // The upper end is exclusive, so range(0, 5) gives 0 to 4, and a range with equal ends returns
    // that value.
    EXPECT_EQ(a.range(3, 3), 3);
}

}  // namespace
