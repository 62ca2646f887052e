#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/temporary_folder.h"
#include "engine/store/memory_settings_store.h"
#include "engine/store/sqlite_settings_store.h"

namespace {

// About as many keys as the game keeps.
void fillLikeTheGame(engine::SettingsStore& store) {
    for (int i = 1; i <= 6; ++i) {
        store.setInt("Car" + std::to_string(i), 1);
    }
    for (int i = 1; i <= 5; ++i) {
        store.setInt("shirt" + std::to_string(i), 1);
    }
    for (const char* key :
         {"currentLevel", "Level", "freeModeCurrentLevel", "freeModeLevel",
          "rocketModeCurrentLevel", "rocketModeLevel", "gunNumber1", "gunNumber2", "nextPressed",
          "levelPassed", "Privacy", "rate", "ConsentSet", "SwipeUp", "hover2", "hover3"}) {
        store.setInt(key, 1);
    }
    store.setInt("coinsCounter", 1250);
}

// Reads go through the interface, as the game's code makes them.
void readCoins(benchmark::State& state, const engine::SettingsStore& store) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.getInt("coinsCounter"));
    }
}

void BM_StoreReadMemory(benchmark::State& state) {
    engine::MemorySettingsStore store;
    fillLikeTheGame(store);
    readCoins(state, store);
}

void BM_StoreReadSqliteCached(benchmark::State& state) {
    engine::TemporaryFolder dir("bench-store");
    engine::SqliteSettingsStore store(dir.path() / "settings.db");
    fillLikeTheGame(store);
    readCoins(state, store);
}

struct TransparentHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view key) const {
        return std::hash<std::string_view>{}(key);
    }
};

// The floor a cached read is measured against: the same keys in a plain map looked up by view.
using PlainMap = std::unordered_map<std::string, int, TransparentHash, std::equal_to<>>;

PlainMap plainCopy(const engine::SettingsStore& store) {
    PlainMap map;
    for (const auto& [key, value] : store.entries()) {
        map.emplace(key, engine::storedAsInt(value));
    }
    return map;
}

// Reads of every key the game keeps, through the store's interface and straight from the plain
// map, timed alternately in the same run so the machine's load falls on both sides alike.
void BM_StoreReadVersusUnorderedMap(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    engine::TemporaryFolder dir("bench-store");
    engine::SqliteSettingsStore store(dir.path() / "settings.db");
    fillLikeTheGame(store);
    const PlainMap plain = plainCopy(store);
    std::vector<std::string> keys;
    for (const auto& entry : plain) {
        keys.push_back(entry.first);
    }
    const engine::SettingsStore& viaInterface = store;
    const auto readOurs = [&] {
        for (const std::string& key : keys) {
            benchmark::DoNotOptimize(viaInterface.getInt(key));
        }
    };
    const auto readPlain = [&] {
        for (const std::string& key : keys) {
            auto found = plain.find(std::string_view(key));
            benchmark::DoNotOptimize(found != plain.end() ? found->second : 0);
        }
    };
    const auto timed = [](const auto& reads) {
        const Clock::time_point start = Clock::now();
        reads();
        return Clock::now() - start;
    };
    Clock::duration ours{};
    Clock::duration floor{};
    bool oursFirst = true;
    for (auto _ : state) {
        // Each side goes first every other time, so neither gains from the other's warm-up.
        if (oursFirst) {
            ours += timed(readOurs);
            floor += timed(readPlain);
        } else {
            floor += timed(readPlain);
            ours += timed(readOurs);
        }
        oursFirst = !oursFirst;
    }
    const double reads = static_cast<double>(state.iterations() * keys.size());
    state.counters["ours_ns"] = std::chrono::duration<double, std::nano>(ours).count() / reads;
    state.counters["map_ns"] = std::chrono::duration<double, std::nano>(floor).count() / reads;
    state.counters["ratio"] =
        std::chrono::duration<double>(ours).count() / std::chrono::duration<double>(floor).count();
}

void BM_StoreWriteSqliteCommitted(benchmark::State& state) {
    engine::TemporaryFolder dir("bench-store");
    engine::SqliteSettingsStore store(dir.path() / "settings.db");
    fillLikeTheGame(store);
    int coins = 0;
    for (auto _ : state) {
        store.setInt("coinsCounter", ++coins);
    }
}

// The same write again: skipped without touching the file.
void BM_StoreWriteSqliteUnchanged(benchmark::State& state) {
    engine::TemporaryFolder dir("bench-store");
    engine::SqliteSettingsStore store(dir.path() / "settings.db");
    fillLikeTheGame(store);
    for (auto _ : state) {
        store.setInt("coinsCounter", 1250);
    }
}

BENCHMARK(BM_StoreReadMemory);
BENCHMARK(BM_StoreReadSqliteCached);
BENCHMARK(BM_StoreReadVersusUnorderedMap);
BENCHMARK(BM_StoreWriteSqliteCommitted)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_StoreWriteSqliteUnchanged);

}  // namespace
