// Per-frame dispatch, timed sequences and delayed calls of the engine core.

#include <benchmark/benchmark.h>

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
