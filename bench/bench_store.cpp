#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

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
BENCHMARK(BM_StoreWriteSqliteCommitted)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_StoreWriteSqliteUnchanged);

}  // namespace
