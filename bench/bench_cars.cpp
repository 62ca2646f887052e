#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "apps/play/game_types.h"
#include "engine/core/engine.h"
#include "engine/core/object_template.h"
#include "engine/device/device_services.h"
#include "engine/io/scene_file.h"
#include "engine/physics/BoxCollider.h"
#include "engine/vehicle/AIDriver.h"
#include "engine/vehicle/VehicleController.h"

namespace {

using engine::GameObject;
using Clock = std::chrono::steady_clock;

constexpr float frameStep = 0.02f;
// Each car has a square of this side (m) to itself, so the arena grows with the number of cars.
constexpr float cellSide = 20.0f;

// The wave car as the gameplay scene holds it, with the wreck template it refers to.
constexpr std::string_view carTemplates = R"({
    "templates": {
        "waveCar": {"file": "templates/wave_car.json"},
        "wreck": {"file": "templates/wreck.json"}
    },
    "objects": []
})";

std::shared_ptr<engine::ObjectTemplate> waveCar(const engine::TypeRegistry& types) {
    const auto file = engine::io::SceneFile::parse(carTemplates, "car templates", types, {},
                                                   CARCOMBAT_CONTENT_DIR);
    return file->makeTemplate("waveCar");
}

void staticBox(engine::Scene& scene, const std::string& name, const glm::vec3& position,
               const glm::vec3& size) {
    GameObject& object = scene.createObject(name);
    object.transform().setPosition(position);
    object.addComponent<engine::BoxCollider>().size = size;
}

// The game's wave car (its template file: body, drive, health, AI, part volumes, health bar),
// `cars` of them on a grid, each chasing a marker of its own in its cell so that they circle
// there: the density stays the same whatever the count, as the arena grows with it.
class CarArena {
public:
    explicit CarArena(int cars) {
        engine::installDeviceServices(app_);
        play::registerAllTypes(app_.types());
        const auto recipe = waveCar(app_.types());
        const int columns = std::max(1, static_cast<int>(std::ceil(std::sqrt(cars))));
        const float side = cellSide * static_cast<float>(columns);
        walls(side);
        for (int index = 0; index < cars; ++index) {
            const glm::vec3 cell = cellCentre(index, columns, side);
            GameObject& marker = app_.scene().createObject("marker" + std::to_string(index));
            marker.transform().setPosition(cell + glm::vec3(4.0f, 0.0f, 3.0f));
            const glm::quat heading =
                engine::quatFromEuler({0.0f, 45.0f * static_cast<float>(index % 8), 0.0f});
            GameObject& car =
                app_.scene().instantiate(*recipe, cell + glm::vec3(-4.0f, 0.6f, -4.0f), heading);
            car.getComponent<engine::AIDriver>()->target = marker;
        }
        app_.runFor(2.0f, frameStep);
    }

    // The cars' mean speed (km/h): they must be driving for the figure to mean anything.
    double meanSpeed() {
        const auto cars = app_.scene().findObjectsOfType<engine::VehicleController>();
        double sum = 0.0;
        for (const engine::VehicleController* car : cars) {
            sum += car->speed;
        }
        return cars.empty() ? 0.0 : sum / static_cast<double>(cars.size());
    }

    Clock::duration timedFrame() {
        const Clock::time_point start = Clock::now();
        app_.tick(frameStep);
        return Clock::now() - start;
    }

private:
    void walls(float side) {
        engine::Scene& scene = app_.scene();
        const float half = side / 2;
        staticBox(scene, "ground", {0.0f, -0.5f, 0.0f}, {side, 1.0f, side});
        staticBox(scene, "north", {0.0f, 1.0f, half}, {side, 3.0f, 1.0f});
        staticBox(scene, "south", {0.0f, 1.0f, -half}, {side, 3.0f, 1.0f});
        staticBox(scene, "east", {half, 1.0f, 0.0f}, {1.0f, 3.0f, side});
        staticBox(scene, "west", {-half, 1.0f, 0.0f}, {1.0f, 3.0f, side});
    }

    static glm::vec3 cellCentre(int index, int columns, float side) {
        const float x = (static_cast<float>(index % columns) + 0.5f) * cellSide - side / 2;
        const float z = (static_cast<float>(index / columns) + 0.5f) * cellSide - side / 2;
        return {x, 0.0f, z};
    }

    engine::App app_;
};

double microseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::micro>(duration).count();
}

// Whole frames of arenas with no car, 2 cars and 200 cars, one frame of each in turn so that the
// machine's load falls on all alike. A car's cost is its arena's frame less the empty arena's
// (ground, walls and the frame's own work), shared among its cars: linear when the two agree.
void BM_PerCarCostTwoVersusTwoHundredAiCars(benchmark::State& state) {
    constexpr std::array<int, 3> counts{0, 2, 200};
    // Made in order and ended in reverse, as Apps nest.
    std::array<std::unique_ptr<CarArena>, 3> arenas;
    for (size_t index = 0; index < counts.size(); ++index) {
        arenas[index] = std::make_unique<CarArena>(counts[index]);
    }
    std::array<Clock::duration, 3> spent{};
    for (auto _ : state) {
        for (size_t index = 0; index < counts.size(); ++index) {
            spent[index] += arenas[index]->timedFrame();
        }
    }
    state.counters["mean_kmh_200"] = arenas[2]->meanSpeed();
    for (size_t index = counts.size(); index-- > 0;) {
        arenas[index].reset();
    }
    const double frames = static_cast<double>(state.iterations());
    const double empty = microseconds(spent[0]) / frames;
    const double perCarTwo = (microseconds(spent[1]) / frames - empty) / counts[1];
    const double perCarTwoHundred = (microseconds(spent[2]) / frames - empty) / counts[2];
    state.counters["empty_frame_us"] = empty;
    state.counters["us_per_car_2"] = perCarTwo;
    state.counters["us_per_car_200"] = perCarTwoHundred;
    state.counters["ratio"] = perCarTwoHundred / perCarTwo;
}

}  // namespace

BENCHMARK(BM_PerCarCostTwoVersusTwoHundredAiCars)->Unit(benchmark::kMicrosecond);
