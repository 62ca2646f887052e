// Per-frame dispatch, timed sequences and delayed calls of the engine core.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "engine/core/engine.h"

namespace {

constexpr int componentCount = 10000;

// The same work behind the scene's update list and behind a plain loop of virtual calls over
// the same components, so the difference is the dispatch alone.
struct Ticker : engine::Behaviour<Ticker> {
    static void describe(engine::TypeBuilder<Ticker>& type) { type.name("Ticker"); }
    int ticks = 0;
    void update() override { benchmark::DoNotOptimize(++ticks); }
};

struct Tickers {
    engine::App app;
    std::vector<engine::Component*> components;

    Tickers() {
        for (int index = 0; index < componentCount; ++index) {
            components.push_back(&app.scene().createObject("ticker").addComponent<Ticker>());
        }
        app.tick(0.0f);  // start pass: every ticker joins the update list
    }
};

void sceneDispatch(benchmark::State& state) {
    Tickers tickers;
    for (auto _ : state) {
        tickers.app.scene().runUpdate();
    }
    state.SetItemsProcessed(state.iterations() * componentCount);
}
BENCHMARK(sceneDispatch);

void plainVirtualLoop(benchmark::State& state) {
    Tickers tickers;
    for (auto _ : state) {
        for (engine::Component* component : tickers.components) {
            component->update();
        }
    }
    state.SetItemsProcessed(state.iterations() * componentCount);
}
BENCHMARK(plainVirtualLoop);

struct Sequencer : engine::Behaviour<Sequencer> {
    static void describe(engine::TypeBuilder<Sequencer>& type) {
        type.name("Sequencer").method("ping", &Sequencer::ping);
    }
    int pings = 0;
    void ping() { ++pings; }
    engine::Task forever() {
        for (;;) {
            co_await engine::nextFrame();
            ++pings;
        }
    }
};

using Clock = std::chrono::steady_clock;

double seconds(Clock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

// Eight component types of the same work, so a walk calls eight different update functions.
template <int Kind>
struct KindTicker : engine::Behaviour<KindTicker<Kind>> {
    static void describe(engine::TypeBuilder<KindTicker>& type) {
        static const std::string name = "KindTicker" + std::to_string(Kind);
        type.name(name);
    }
    int ticks = 0;
    void update() override { benchmark::DoNotOptimize(ticks += Kind); }
};

template <int... Kinds>
engine::Component& addKind(engine::GameObject& object, int kind,
                           std::integer_sequence<int, Kinds...> /*kinds*/) {
    engine::Component* made = nullptr;
    ((kind == Kinds ? (made = &object.addComponent<KindTicker<Kinds>>(), 0) : 0), ...);
    return *made;
}

// The scene's update walk over 10,000 components of eight types created interleaved (type 0, 1,
// ..., 7, 0, 1, ...) against a plain loop of virtual calls over the same components sorted by
// type, timed alternately in the same run.
void BM_UpdateWalkInterleavedTypesVersusSortedLoop(benchmark::State& state) {
    engine::App app;
    std::vector<engine::Component*> sorted;
    for (int index = 0; index < componentCount; ++index) {
        engine::GameObject& object = app.scene().createObject("ticker");
        sorted.push_back(&addKind(object, index % 8, std::make_integer_sequence<int, 8>()));
    }
    app.tick(0.0f);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto* a, const auto* b) { return &a->type() < &b->type(); });
    Clock::duration walk{};
    Clock::duration loop{};
    for (auto _ : state) {
        const Clock::time_point start = Clock::now();
        app.scene().runUpdate();
        const Clock::time_point middle = Clock::now();
        for (engine::Component* component : sorted) {
            component->update();
        }
        const Clock::time_point end = Clock::now();
        walk += middle - start;
        loop += end - middle;
    }
    state.counters["walk_us"] = seconds(walk) * 1e6 / static_cast<double>(state.iterations());
    state.counters["sorted_us"] = seconds(loop) * 1e6 / static_cast<double>(state.iterations());
    state.counters["ratio"] = seconds(walk) / seconds(loop);
}
BENCHMARK(BM_UpdateWalkInterleavedTypesVersusSortedLoop);

// One frame per iteration with one sequence resumed in it.
void sequenceResume(benchmark::State& state) {
    engine::App app;
    auto& sequencer = app.scene().createObject("sequencer").addComponent<Sequencer>();
    sequencer.startCoroutine(sequencer.forever());
    for (auto _ : state) {
        app.scene().scheduler().resumeSequences();
        app.time().frameCount += 1;
    }
    benchmark::DoNotOptimize(sequencer.pings);
}
BENCHMARK(sequenceResume);

// 1,000 sequences resumed by the scheduler once a frame against the same coroutines resumed by
// their raw handles, timed alternately in the same run.
void BM_SequenceResumeVersusRawCoroutine(benchmark::State& state) {
    constexpr int sequences = 1000;
    engine::App app;
    std::vector<Sequencer*> owners;
    std::vector<engine::Task::Handle> raw;
    for (int index = 0; index < sequences; ++index) {
        auto& sequencer = app.scene().createObject("sequencer").addComponent<Sequencer>();
        sequencer.startCoroutine(sequencer.forever());
        owners.push_back(&sequencer);
        raw.push_back(sequencer.forever().release());
    }
    Clock::duration ours{};
    Clock::duration direct{};
    for (auto _ : state) {
        app.time().frameCount += 1;
        const Clock::time_point start = Clock::now();
        app.scene().scheduler().resumeSequences();
        const Clock::time_point middle = Clock::now();
        for (engine::Task::Handle handle : raw) {
            handle.resume();
        }
        const Clock::time_point end = Clock::now();
        ours += middle - start;
        direct += end - middle;
    }
    for (engine::Task::Handle handle : raw) {
        handle.destroy();
    }
    const double resumes = static_cast<double>(state.iterations()) * sequences;
    state.counters["ours_ns"] = seconds(ours) * 1e9 / resumes;
    state.counters["raw_ns"] = seconds(direct) * 1e9 / resumes;
    state.counters["ratio"] = seconds(ours) / seconds(direct);
}
BENCHMARK(BM_SequenceResumeVersusRawCoroutine);

// Scheduling a delayed call by name and firing it in a later frame.
void delayedCallByName(benchmark::State& state) {
    engine::App app;
    auto& sequencer = app.scene().createObject("sequencer").addComponent<Sequencer>();
    for (auto _ : state) {
        sequencer.invoke("ping", 0.0f);
        app.time().frameCount += 1;
        app.scene().scheduler().runDelayedCalls();
    }
    benchmark::DoNotOptimize(sequencer.pings);
}
BENCHMARK(delayedCallByName);

}  // namespace
