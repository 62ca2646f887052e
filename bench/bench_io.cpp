#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <ostream>
#include <streambuf>

#include "apps/play/game_types.h"
#include "apps/play/runner.h"
#include "apps/play/session.h"
#include "engine/core/temporary_folder.h"
#include "engine/device/device_services.h"
#include "engine/io/json_file.h"
#include "engine/io/scene_file.h"
#include "engine/io/scene_json.h"

namespace {

const std::filesystem::path gameplayFile =
    std::filesystem::path(CARCOMBAT_CONTENT_DIR) / "scenes/6_gameplay.json";

// Swallows the transcript.
class NullBuffer : public std::streambuf {
protected:
    int overflow(int c) override { return c; }
};

// Runs `work` in a child process of its own and returns that process's peak memory, so the
// figure is the work's alone, not the benchmark binary's high-water mark.
template <class Work>
double childPeakMegabytes(const Work& work) {
    const pid_t child = fork();
    if (child == 0) {
        work();
        _exit(0);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) {
        return 0.0;
    }
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Reading the gameplay scene file as JSON only, as scene files are read (simdjson, with the
// depth and repeated-key guards), timed alternately with nlohmann's guarded reader, which reads
// every other JSON file. Counter: nlohmann's time over the scene reader's.
void BM_ParseGameplayJson(benchmark::State& state) {
    double scene = 0.0;
    double nlohmann = 0.0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        engine::io::SceneJsonReader reader{engine::io::JsonLimits{}};
        benchmark::DoNotOptimize(reader.read(gameplayFile));
        scene += secondsSince(start);
        state.PauseTiming();
        start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(engine::io::readJsonFile(gameplayFile));
        nlohmann += secondsSince(start);
        state.ResumeTiming();
    }
    state.counters["nlohmann_ratio"] = scene > 0.0 ? nlohmann / scene : 0.0;
}
BENCHMARK(BM_ParseGameplayJson)->Unit(benchmark::kMillisecond);

// Reading and checking the gameplay scene file (JSON, every field, reference and template).
void BM_CheckGameplaySceneFile(benchmark::State& state) {
    engine::App app;
    engine::installDeviceServices(app);
    play::registerAllTypes(app.types());
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::io::SceneFile::load(gameplayFile, app.types()));
    }
}
BENCHMARK(BM_CheckGameplaySceneFile)->Unit(benchmark::kMillisecond);

// Making the scene's objects from the checked file (what each load of the scene costs). A frame
// runs between builds, untimed, as in play, so the new objects start and the old ones' leftovers
// are cleared before the next build.
void BM_BuildGameplayScene(benchmark::State& state) {
    NullBuffer discard;
    std::ostream out(&discard);
    engine::TemporaryFolder data("bench-io");
    play::SessionOptions options;
    options.dataDir = data.path();
    play::Session session(options, out);
    engine::App& app = session.app();
    const auto file = engine::io::SceneFile::load(gameplayFile, app.types());
    for (auto _ : state) {
        state.PauseTiming();
        app.scene().clearForLoad();
        state.ResumeTiming();
        file->build(app.scene());
        state.PauseTiming();
        app.tick(1.0f / 60.0f);
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(file->objectCount());
}
BENCHMARK(BM_BuildGameplayScene)->Unit(benchmark::kMillisecond);

// The bot plays campaign level 1 to its win on a fresh install. Counters: simulated seconds per
// wall second of the play itself and of the whole run (start-up with the gameplay scene checked,
// the store opened), and the peak memory of one such run in a process of its own.
void BM_BotRunCampaignLevel1(benchmark::State& state) {
    NullBuffer discard;
    std::ostream out(&discard);
    auto oneRun = [&out] {
        engine::TemporaryFolder data("bench-io");
        play::SessionOptions options;
        options.dataDir = data.path();
        play::Session session(options, out);
        play::playWithBot(session, play::RunOptions{});
    };
    double simulated = 0.0;
    double playing = 0.0;
    double whole = 0.0;
    for (auto _ : state) {
        engine::TemporaryFolder data("bench-io");
        const auto start = std::chrono::steady_clock::now();
        play::SessionOptions options;
        options.dataDir = data.path();
        play::Session session(options, out);
        const auto played = std::chrono::steady_clock::now();
        const play::RunOutcome outcome = play::playWithBot(session, play::RunOptions{});
        playing += secondsSince(played);
        whole += secondsSince(start);
        simulated += outcome.deviceSeconds;
        if (outcome.result != "win") {
            state.SkipWithError("the bot did not win level 1");
            break;
        }
    }
    state.counters["sim_per_wall"] = playing > 0.0 ? simulated / playing : 0.0;
    state.counters["sim_per_wall_with_start"] = whole > 0.0 ? simulated / whole : 0.0;
    state.counters["sim_seconds"] = simulated / static_cast<double>(state.iterations());
    state.counters["peak_MB"] = childPeakMegabytes(oneRun);
}
BENCHMARK(BM_BotRunCampaignLevel1)->Unit(benchmark::kMillisecond)->UseRealTime();

// What a player waits for: from nothing (a fresh data folder, the content and build list read,
// the store created, every type registered) to the end of the first frame of campaign level 1,
// and to the level's result with the bot driving. The counters are wall-clock time, as the runner
// spends it.
void BM_StartUpCampaignLevel1(benchmark::State& state) {
    NullBuffer discard;
    std::ostream out(&discard);
    double firstFrame = 0.0;
    double whole = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        engine::TemporaryFolder data("bench-io");
        play::SessionOptions options;
        options.dataDir = data.path();
        play::Session session(options, out);
        const play::RunOptions run;
        play::openLevel(session, run);
        firstFrame += secondsSince(start);
        const play::RunOutcome outcome = play::botPlaysToTheResult(session, run);
        whole += secondsSince(start);
        if (outcome.result != "win") {
            state.SkipWithError("the bot did not win level 1");
            break;
        }
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["first_frame_ms"] = runs > 0.0 ? 1000.0 * firstFrame / runs : 0.0;
    state.counters["total_ms"] = runs > 0.0 ? 1000.0 * whole / runs : 0.0;
}
BENCHMARK(BM_StartUpCampaignLevel1)->Unit(benchmark::kMillisecond);

}  // namespace
