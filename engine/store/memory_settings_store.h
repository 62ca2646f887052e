#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/store/key_table.h"
#include "engine/store/settings_store.h"

namespace engine {

// A settings store that lives in memory only: for tests, and as the read cache of the persistent
// store. Lookups take a string_view without building a std::string.
class MemorySettingsStore final : public SettingsStore {
public:
    MemorySettingsStore() = default;
    MemorySettingsStore(const MemorySettingsStore&) = default;
    MemorySettingsStore& operator=(const MemorySettingsStore&) = default;

    int getInt(std::string_view key) const override {
        const StoredValue* value = find(key);
        return value != nullptr ? storedAsInt(*value) : 0;
    }
    float getFloat(std::string_view key) const override {
        const StoredValue* value = find(key);
        return value != nullptr ? storedAsFloat(*value) : 0.0f;
    }
    void setInt(std::string_view key, int value) override;
    void setFloat(std::string_view key, float value) override;
    bool hasKey(std::string_view key) const override;
    std::vector<std::pair<std::string, StoredValue>> entries() const override;
    void transaction(const std::function<void()>& writes) override;

    // The stored value of key, or nullptr when absent. Valid until the next write.
    const StoredValue* find(std::string_view key) const { return values_.find(key); }

    // Stores value under key as it is (no NaN check: the caller has made that).
    void put(std::string_view key, const StoredValue& value);

private:
    KeyTable values_;
};

}  // namespace engine
