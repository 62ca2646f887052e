/*
 * Implements the in-memory settings store over a KeyTable, where int and float writes meet in put
 * and a failed transaction is undone by restoring a copy of the whole table.
 */
#include "engine/store/memory_settings_store.h"

#include <algorithm>

namespace engine {

void MemorySettingsStore::setInt(std::string_view key, int value) {
    put(key, value);
}

void MemorySettingsStore::setFloat(std::string_view key, float value) {
    // Checked before the write, so a refused NaN leaves the old value in place.
    requireStorable(key, value);
    put(key, value);
}

bool MemorySettingsStore::hasKey(std::string_view key) const {
    return find(key) != nullptr;
}

std::vector<std::pair<std::string, StoredValue>> MemorySettingsStore::entries() const {
    std::vector<std::pair<std::string, StoredValue>> sorted;
    sorted.reserve(values_.size());
    values_.forEach(
        [&](const std::string& key, const StoredValue& value) { sorted.emplace_back(key, value); });
    // The table yields keys in slot order, which follows their hashes, so they are sorted here;
    // keys are unique, so ties cannot arise.
    std::sort(sorted.begin(), sorted.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    return sorted;
}

void MemorySettingsStore::transaction(const std::function<void()>& writes) {
    // A settings store holds a few dozen keys: a copy is the simplest undo.
    const auto before = values_;
    try {
        writes();
    } catch (...) {
        values_ = before;
        throw;
    }
}

void MemorySettingsStore::put(std::string_view key, const StoredValue& value) {
    values_.put(key, value);
}

}  // namespace engine
