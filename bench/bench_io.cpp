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

// Reading the gameplay scene file as JSON only (depth and repeated-key guards included).
void BM_ParseGameplayJson(benchmark::State& state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(engine::io::readJsonFile(gameplayFile));
    }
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

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The bot plays campaign level 1 to its win on a fresh install. Counters: simulated seconds per
// wall second of the play itself and of the whole run (start-up with every scene file checked,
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

}  // namespace
