#include <benchmark/benchmark.h>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <btBulletDynamicsCommon.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/engine.h"
#include "engine/device/device_services.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/physics/physics_world.h"
#include "engine/vehicle/AIDriver.h"
#include "engine/vehicle/VehicleController.h"

namespace {

using engine::GameObject;
using Clock = std::chrono::steady_clock;

constexpr float fixedStep = 0.02f;

GameObject& staticBox(engine::Scene& scene, const std::string& name, const glm::vec3& position,
                      const glm::vec3& size, bool trigger = false) {
    GameObject& object = scene.createObject(name);
    object.transform().setPosition(position);
    auto& box = object.addComponent<engine::BoxCollider>();
    box.size = size;
    box.isTrigger = trigger;
    return object;
}

// A flat pitch of `width` x `length` closed by walls.
void arena(engine::Scene& scene, float width, float length) {
    staticBox(scene, "Ground", {0.0f, -0.5f, 0.0f}, {width, 1.0f, length});
    staticBox(scene, "WallLeft", {-width / 2, 1.5f, 0.0f}, {1.0f, 3.0f, length});
    staticBox(scene, "WallRight", {width / 2, 1.5f, 0.0f}, {1.0f, 3.0f, length});
    staticBox(scene, "WallBack", {0.0f, 1.5f, -length / 2}, {width, 3.0f, 1.0f});
    staticBox(scene, "WallFront", {0.0f, 1.5f, length / 2}, {width, 3.0f, 1.0f});
}

engine::VehicleController& car(engine::Scene& scene, const std::string& name,
                               const glm::vec3& position, float yawDegrees) {
    GameObject& root = scene.createObject(name);
    root.transform().setPosition(position + glm::vec3(0.0f, 0.55f, 0.0f));
    root.transform().setEulerAngles({0.0f, yawDegrees, 0.0f});
    root.addComponent<engine::Rigidbody>().mass = 1000.0f;
    root.addComponent<engine::BoxCollider>().size = {2.0f, 1.0f, 4.0f};
    auto& controller = root.addComponent<engine::VehicleController>();
    controller.maxSpeed = 80.0f;
    return controller;
}

void aiCar(engine::Scene& scene, const std::string& name, const glm::vec3& position,
           float yawDegrees, GameObject& target, GameObject* goal) {
    GameObject& root = car(scene, name, position, yawDegrees).gameObject();
    auto& driver = root.addComponent<engine::AIDriver>();
    driver.target = target;
    driver.goal = goal;
}

// Six AI cars, three a side, play a ball between two goal volumes.
void footballArena(engine::App& app) {
    engine::Scene& scene = app.scene();
    arena(scene, 60.0f, 100.0f);
    GameObject& ownGoal =
        staticBox(scene, "playerPool", {0.0f, 2.0f, -48.0f}, {12.0f, 4.0f, 3.0f}, true);
    GameObject& otherGoal =
        staticBox(scene, "enemyPool", {0.0f, 2.0f, 48.0f}, {12.0f, 4.0f, 3.0f}, true);
    GameObject& ball = scene.createObject("Ball");
    ball.transform().setPosition({0.0f, 1.0f, 0.0f});
    ball.addComponent<engine::Rigidbody>().mass = 30.0f;
    ball.addComponent<engine::SphereCollider>().radius = 1.0f;
    for (int index = 0; index < 3; ++index) {
        const float x = -10.0f + 10.0f * static_cast<float>(index);
        aiCar(scene, "Blue" + std::to_string(index), {x, 0.0f, -30.0f}, 0.0f, ball, &otherGoal);
        aiCar(scene, "Red" + std::to_string(index), {x, 0.0f, 30.0f}, 180.0f, ball, &ownGoal);
    }
}

// A player car circling, nine enemy cars and twenty props. As in the game's campaign, two
// enemies hunt the player and the others wait parked (kinematic, no control); `hunters` changes
// how many drive.
void campaignArena(engine::App& app, int hunters) {
    engine::Scene& scene = app.scene();
    arena(scene, 160.0f, 160.0f);
    for (int index = 0; index < 20; ++index) {
        const float x = -60.0f + 30.0f * static_cast<float>(index % 5);
        const float z = -45.0f + 30.0f * static_cast<float>(index / 5);
        staticBox(scene, "Prop" + std::to_string(index), {x, 1.0f, z}, {3.0f, 2.0f, 3.0f});
    }
    engine::VehicleController& player = car(scene, "Player", {0.0f, 0.0f, -70.0f}, 90.0f);
    player.throttleInput = 1.0f;
    player.steerInput = 0.25f;
    for (int index = 0; index < 9; ++index) {
        const float x = -60.0f + 15.0f * static_cast<float>(index);
        GameObject& enemy =
            car(scene, "Enemy" + std::to_string(index), {x, 0.0f, 70.0f}, 180.0f).gameObject();
        enemy.addComponent<engine::AIDriver>().target = player.gameObject();
        if (index >= hunters) {
            auto& controller = *enemy.getComponent<engine::VehicleController>();
            controller.canControl = false;
            controller.engineRunning = false;
            enemy.getComponent<engine::Rigidbody>()->setKinematic(true);
        }
    }
}

void campaignTwoHunting(engine::App& app) {
    campaignArena(app, 2);
}
void campaignAllHunting(engine::App& app) {
    campaignArena(app, 9);
}

using Build = void (*)(engine::App&);

// Builds the arena and lets it run for a while, so the benchmark times cars in motion.
void prepare(engine::App& app, Build build) {
    build(app);
    app.runFor(2.0f, fixedStep);
}

double seconds(Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

// One frame of one physics step per iteration: vehicles, AI, Bullet, transforms and events.
void simulate(benchmark::State& state, Build build) {
    engine::App app;
    engine::installDeviceServices(app);
    prepare(app, build);
    const int64_t stepsBefore = app.require<engine::PhysicsWorld>().stepCount();
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        app.tick(fixedStep);
    }
    const double wall = seconds(Clock::now() - start);
    const auto steps = app.require<engine::PhysicsWorld>().stepCount() - stepsBefore;
    state.counters["sim_x_realtime"] = static_cast<double>(steps) * fixedStep / wall;
    state.counters["step_us"] = wall * 1e6 / static_cast<double>(steps);
}

void BM_FootballArena(benchmark::State& state) {
    simulate(state, footballArena);
}
void BM_CampaignArena(benchmark::State& state) {
    simulate(state, campaignTwoHunting);
}
void BM_CampaignArenaAllHunting(benchmark::State& state) {
    simulate(state, campaignAllHunting);
}

// The least a game written straight on Bullet does after each step besides stepping: it reads
// the pose of every body that moved (to draw it) and finds which bodies stand on something (for
// their drive), from the step's contacts. It holds its own list of bodies, as such a game does.
class RawGameReadBack {
public:
    explicit RawGameReadBack(btDiscreteDynamicsWorld& world) : world_(&world) {
        const btCollisionObjectArray& objects = world.getCollisionObjectArray();
        for (int index = 0; index < objects.size(); ++index) {
            btRigidBody* body = btRigidBody::upcast(objects[index]);
            if (body != nullptr && !body->isStaticObject()) {
                bodies_.push_back(body);
            }
        }
        poses_.resize(bodies_.size());
    }

    void afterStep() {
        for (size_t index = 0; index < bodies_.size(); ++index) {
            const btRigidBody& body = *bodies_[index];
            if (body.isActive() && !body.isKinematicObject()) {
                poses_[index] = body.getWorldTransform();
            }
        }
        standing_ = 0;
        btDispatcher& dispatcher = *world_->getDispatcher();
        for (int index = 0; index < dispatcher.getNumManifolds(); ++index) {
            const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(index);
            for (int point = 0; point < manifold.getNumContacts(); ++point) {
                const btManifoldPoint& contact = manifold.getContactPoint(point);
                if (contact.getDistance() < 0.02f &&
                    std::abs(contact.m_normalWorldOnB.y()) > 0.64f) {
                    ++standing_;
                    break;
                }
            }
        }
        benchmark::DoNotOptimize(poses_.data());
        benchmark::DoNotOptimize(standing_);
    }

private:
    btDiscreteDynamicsWorld* world_;
    std::vector<btRigidBody*> bodies_;
    std::vector<btTransform> poses_;
    int standing_ = 0;
};

// Times two parts inside our frame: Bullet's own step, and the fixed updates of the AI and
// vehicle components (the game's driving logic). A timed span also holds about one clock read,
// which is taken off.
class FrameSplit final : public engine::FrameProbe {
public:
    void fixedUpdatesBegin(const engine::TypeInfo& type) override {
        if (isGameLogic(type)) {
            start_ = Clock::now();
        }
    }
    void fixedUpdatesEnd(const engine::TypeInfo& type) override {
        if (isGameLogic(type)) {
            gameLogic += Clock::now() - start_;
            ++gameSpans;
        }
    }
    void physicsStepBegin() override { start_ = Clock::now(); }
    void physicsStepEnd() override {
        bulletStep += Clock::now() - start_;
        ++bulletSpans;
    }

    Clock::duration gameLogic{};
    Clock::duration bulletStep{};
    int64_t gameSpans = 0;
    int64_t bulletSpans = 0;

private:
    static bool isGameLogic(const engine::TypeInfo& type) {
        return &type == &engine::typeOf<engine::AIDriver>() ||
               &type == &engine::typeOf<engine::VehicleController>();
    }

    Clock::time_point start_;
};

double clockReadSeconds() {
    constexpr int reads = 1000;
    const Clock::time_point start = Clock::now();
    for (int read = 0; read < reads; ++read) {
        benchmark::DoNotOptimize(Clock::now());
    }
    return seconds(Clock::now() - start) / (reads + 1);
}

// Our whole frame against Bullet's own stepSimulation over the same world. The two alternate
// step by step, so that both run on the same scene state: a raw loop left alone would let the
// cars coast, and coasting contacts are cheaper for Bullet than driven ones. Every other
// iteration the raw side adds the read-back above, the least any game does per step: `ratio` is
// ours over that raw game step, `ratio_bare_step` ours over stepSimulation alone.
struct Comparison {
    double ours = 0.0;  // seconds, over `steps` steps
    double raw = 0.0;
    double steps = 0.0;
};

class RawComparison {
public:
    RawComparison(engine::App& app, btDiscreteDynamicsWorld& bullet)
        : app_(&app), bullet_(&bullet), readBack_(bullet) {}

    // One raw step (with the read-back or not), in seconds.
    double rawStep(bool withReadBack) {
        const Clock::time_point start = Clock::now();
        bullet_->stepSimulation(fixedStep, 0);
        if (withReadBack) {
            readBack_.afterStep();
        }
        return seconds(Clock::now() - start);
    }
    double ourFrame() {
        const Clock::time_point start = Clock::now();
        app_->tick(fixedStep);
        return seconds(Clock::now() - start);
    }

private:
    engine::App* app_;
    btDiscreteDynamicsWorld* bullet_;
    RawGameReadBack readBack_;
};

// After the compared run, more frames with the split on (kept out of the figures above, as its
// clock reads cost time): what of our frame over the raw game step is Bullet's own step
// (`bullet_share`), the game's driving logic (`game_logic_share`), and the engine's own work,
// the rest of the ratio (`engine_share`). So ratio = bullet_share + game_logic_share +
// engine_share, the first below 1 by the raw side's read-back.
void splitFrames(benchmark::State& state, engine::App& app, RawComparison& comparison,
                 double ratio) {
    constexpr int frames = 2000;
    FrameSplit split;
    app.setFrameProbe(&split);
    double raw = 0.0;
    for (int frame = 0; frame < frames; ++frame) {
        comparison.ourFrame();
        raw += comparison.rawStep(true);
    }
    app.setFrameProbe(nullptr);
    const double clockRead = clockReadSeconds();
    const double bullet =
        seconds(split.bulletStep) - clockRead * static_cast<double>(split.bulletSpans);
    const double game = seconds(split.gameLogic) - clockRead * static_cast<double>(split.gameSpans);
    state.counters["bullet_share"] = bullet / raw;
    state.counters["game_logic_share"] = game / raw;
    state.counters["engine_share"] = ratio - bullet / raw - game / raw;
}

Comparison compareWithRawBullet(benchmark::State& state, Build build, bool split = false) {
    engine::App app;
    engine::installDeviceServices(app);
    prepare(app, build);
    RawComparison comparison(app, app.require<engine::PhysicsWorld>().bulletWorld());
    // [0]: bare step iterations, [1]: with the read-back.
    std::array<double, 2> ours{};
    std::array<double, 2> raw{};
    std::array<int64_t, 2> count{};
    uint64_t iteration = 0;
    for (auto _ : state) {
        const size_t withReadBack = iteration & 1;
        // Either side may gain from running second, with Bullet's data in the cache: they take
        // turns at going first.
        if ((iteration & 2) == 0) {
            ours[withReadBack] += comparison.ourFrame();
            raw[withReadBack] += comparison.rawStep(withReadBack == 1);
        } else {
            raw[withReadBack] += comparison.rawStep(withReadBack == 1);
            ours[withReadBack] += comparison.ourFrame();
        }
        ++count[withReadBack];
        ++iteration;
    }
    // A single iteration has no read-back half: it then stands for both.
    const size_t half = count[1] > 0 ? 1 : 0;
    const Comparison game{ours[half], raw[half], static_cast<double>(count[half])};
    state.counters["ours_us"] = game.ours * 1e6 / game.steps;
    state.counters["raw_us"] = game.raw * 1e6 / game.steps;
    state.counters["bare_step_us"] = raw[0] * 1e6 / static_cast<double>(count[0]);
    state.counters["ratio"] = game.ours / game.raw;
    state.counters["ratio_bare_step"] = ours[0] / raw[0];
    if (split) {
        splitFrames(state, app, comparison, game.ours / game.raw);
    }
    return game;
}

void BM_StepVersusRawBullet_Campaign(benchmark::State& state) {
    compareWithRawBullet(state, campaignTwoHunting, true);
}
void BM_StepVersusRawBullet_CampaignAllHunting(benchmark::State& state) {
    compareWithRawBullet(state, campaignAllHunting, true);
}
void BM_StepVersusRawBullet_Football(benchmark::State& state) {
    compareWithRawBullet(state, footballArena, true);
}

// The campaign arena beside a field of 100,000 static colliders far from the cars that never move:
// the engine's cost over Bullet's step, per static collider. Unmoved static colliders should cost
// nothing, so the figure is near zero.
constexpr int fieldColliders = 100000;

void campaignWithStaticField(engine::App& app) {
    campaignTwoHunting(app);
    engine::Scene& scene = app.scene();
    for (int index = 0; index < fieldColliders; ++index) {
        const float x = 1000.0f + 4.0f * static_cast<float>(index % 300);
        const float z = 1000.0f + 4.0f * static_cast<float>(index / 300);
        staticBox(scene, "Post", {x, 1.0f, z}, {1.0f, 2.0f, 1.0f});
    }
}

void BM_StaticCollidersPerStep(benchmark::State& state) {
    const Comparison game = compareWithRawBullet(state, campaignWithStaticField);
    state.counters["ns_per_static"] = (game.ours - game.raw) * 1e9 / game.steps / fieldColliders;
}

// Ending a scene of N objects, each with a static box collider, as a scene load does. The figure
// per object stays flat from 1,000 to 100,000 when teardown is linear.
void buildPosts(engine::Scene& scene, int count, bool colliders) {
    for (int index = 0; index < count; ++index) {
        const float x = 4.0f * static_cast<float>(index % 300);
        const float z = 4.0f * static_cast<float>(index / 300);
        if (colliders) {
            staticBox(scene, "Post", {x, 1.0f, z}, {1.0f, 2.0f, 1.0f});
        } else {
            scene.createObject("Post").transform().setPosition({x, 1.0f, z});
        }
    }
}

// Reads and writes every line of a buffer larger than the last-level cache, so that what was made
// before is in memory only. (A plain fill of that size is done with stores that bypass the caches.)
void evictCaches(std::vector<char>& buffer) {
    constexpr size_t line = 64;
    for (size_t offset = 0; offset < buffer.size(); offset += line) {
        buffer[offset] = static_cast<char>(buffer[offset] + 1);
    }
    benchmark::DoNotOptimize(buffer.data());
    benchmark::ClobberMemory();
}

// What Bullet alone holds for one static post: its collision object and box shape, its
// broadphase proxy, and its leaf in the AABB tree with one inner node (a binary tree of n leaves
// has n - 1). Our own objects and the allocator's headers come on top.
constexpr size_t bulletBytesPerPost =
    sizeof(btCollisionObject) + sizeof(btBoxShape) + sizeof(btDbvtProxy) + 2 * sizeof(btDbvtNode);

// The last-level cache one core can use, as the kernel describes it ("32768K"). The C library's
// figure can be the whole package's, more than one core ever reaches; it is the fallback only.
double lastLevelCacheBytes() {
    std::ifstream file("/sys/devices/system/cpu/cpu0/cache/index3/size");
    double kib = 0.0;
    if (file >> kib && kib > 0.0 && kib < 1e9) {
        return kib * 1024.0;
    }
    return static_cast<double>(std::max(0L, sysconf(_SC_LEVEL3_CACHE_SIZE)));
}

// `ns_per_object` times the teardown right after the set-up, as a load that follows play does:
// a small scene is then still in the caches, a large one is not. `ns_per_object_cold` times more
// teardowns after the timed ones, each after the caches were emptied, so that the work per
// object can be compared across sizes apart from the cache size.
void teardown(benchmark::State& state, bool colliders) {
    const int count = static_cast<int>(state.range(0));
    engine::App app;
    engine::installDeviceServices(app);
    for (auto _ : state) {
        state.PauseTiming();
        buildPosts(app.scene(), count, colliders);
        app.tick(fixedStep);
        state.ResumeTiming();
        app.scene().clearForLoad();
    }
    const double objects = static_cast<double>(state.iterations()) * count;
    state.counters["ns_per_object"] =
        benchmark::Counter(objects, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    std::vector<char> evictor(64 << 20);
    Clock::duration cold{};
    // Enough cold teardowns for a steady figure at every size: a few of 1,000 objects take less
    // than a tenth of a millisecond each.
    constexpr int64_t coldObjects = 30000;
    const int64_t rounds = std::max<int64_t>(3, coldObjects / count);
    for (int64_t run = 0; run < rounds; ++run) {
        buildPosts(app.scene(), count, colliders);
        app.tick(fixedStep);
        evictCaches(evictor);
        const Clock::time_point start = Clock::now();
        app.scene().clearForLoad();
        cold += Clock::now() - start;
    }
    state.counters["ns_per_object_cold"] =
        seconds(cold) * 1e9 / static_cast<double>(rounds * count);
    if (colliders) {
        state.counters["bullet_bytes"] = static_cast<double>(bulletBytesPerPost) * count;
        state.counters["cache_bytes"] = lastLevelCacheBytes();
    }
}

void BM_SceneTeardown(benchmark::State& state) {
    teardown(state, false);
}
void BM_SceneTeardownWithColliders(benchmark::State& state) {
    teardown(state, true);
}

}  // namespace

// Each size tears down 300,000 objects in all, so that the small scenes' figures are as steady
// as the large one's (three teardowns of 1,000 objects take a third of a millisecond).
[[maybe_unused]] const bool teardownsRegistered = [] {
    using Teardown = void (*)(benchmark::State&);
    const std::pair<const char*, Teardown> teardowns[] = {
        {"BM_SceneTeardown", BM_SceneTeardown},
        {"BM_SceneTeardownWithColliders", BM_SceneTeardownWithColliders}};
    for (const int count : {1000, 10000, 100000}) {
        for (const auto& [name, function] : teardowns) {
            benchmark::RegisterBenchmark(name, function)
                ->Arg(count)
                ->Iterations(300000 / count)
                ->Unit(benchmark::kMillisecond);
        }
    }
    return true;
}();
BENCHMARK(BM_StaticCollidersPerStep);
BENCHMARK(BM_FootballArena);
BENCHMARK(BM_CampaignArena);
BENCHMARK(BM_CampaignArenaAllHunting);
BENCHMARK(BM_StepVersusRawBullet_Campaign);
BENCHMARK(BM_StepVersusRawBullet_CampaignAllHunting);
BENCHMARK(BM_StepVersusRawBullet_Football);
