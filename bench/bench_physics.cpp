#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <string>
#include <utility>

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

// Our step against Bullet's own stepSimulation over the same world. The two alternate step by
// step, so that both run on the same scene state: a raw loop left alone would let the cars
// coast, and coasting contacts are cheaper for Bullet than driven ones.
// Gives our whole time and Bullet's, in seconds, after setting the per-step counters.
std::pair<double, double> compareWithRawBullet(benchmark::State& state, Build build) {
    engine::App app;
    engine::installDeviceServices(app);
    prepare(app, build);
    btDiscreteDynamicsWorld& bullet = app.require<engine::PhysicsWorld>().bulletWorld();
    Clock::duration ours{};
    Clock::duration raw{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        app.tick(fixedStep);
        const Clock::time_point middle = Clock::now();
        bullet.stepSimulation(fixedStep, 0);
        const Clock::time_point end = Clock::now();
        ours += middle - start;
        raw += end - middle;
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["ours_us"] = seconds(ours) * 1e6 / steps;
    state.counters["raw_us"] = seconds(raw) * 1e6 / steps;
    state.counters["ratio"] = seconds(ours) / seconds(raw);
    return {seconds(ours), seconds(raw)};
}

void BM_StepVersusRawBullet_Campaign(benchmark::State& state) {
    compareWithRawBullet(state, campaignTwoHunting);
}
void BM_StepVersusRawBullet_CampaignAllHunting(benchmark::State& state) {
    compareWithRawBullet(state, campaignAllHunting);
}
void BM_StepVersusRawBullet_Football(benchmark::State& state) {
    compareWithRawBullet(state, footballArena);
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
    const auto [ours, raw] = compareWithRawBullet(state, campaignWithStaticField);
    const double steps = static_cast<double>(state.iterations());
    state.counters["ns_per_static"] = (ours - raw) * 1e9 / steps / fieldColliders;
}

// Ending a scene of N objects, each with a static box collider, as a scene load does. The figure
// per object stays flat from 1,000 to 100,000 when teardown is linear.
void teardown(benchmark::State& state, bool colliders) {
    const int count = static_cast<int>(state.range(0));
    engine::App app;
    engine::installDeviceServices(app);
    for (auto _ : state) {
        state.PauseTiming();
        for (int index = 0; index < count; ++index) {
            const float x = 4.0f * static_cast<float>(index % 300);
            const float z = 4.0f * static_cast<float>(index / 300);
            if (colliders) {
                staticBox(app.scene(), "Post", {x, 1.0f, z}, {1.0f, 2.0f, 1.0f});
            } else {
                app.scene().createObject("Post").transform().setPosition({x, 1.0f, z});
            }
        }
        app.tick(fixedStep);
        state.ResumeTiming();
        app.scene().clearForLoad();
    }
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * count,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_SceneTeardown(benchmark::State& state) {
    teardown(state, false);
}
void BM_SceneTeardownWithColliders(benchmark::State& state) {
    teardown(state, true);
}

}  // namespace

BENCHMARK(BM_SceneTeardown)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_SceneTeardownWithColliders)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);
BENCHMARK(BM_StaticCollidersPerStep);
BENCHMARK(BM_FootballArena);
BENCHMARK(BM_CampaignArena);
BENCHMARK(BM_CampaignArenaAllHunting);
BENCHMARK(BM_StepVersusRawBullet_Campaign);
BENCHMARK(BM_StepVersusRawBullet_CampaignAllHunting);
BENCHMARK(BM_StepVersusRawBullet_Football);
