#pragma once

#include <functional>

#include "engine/store/memory_settings_store.h"

namespace testing_support {

// An in-memory store that fails like a full disk: once armed, the N-th write from then on (and
// every write after it) throws StoreError and changes nothing. Groups keep the contract of
// SettingsStore::transaction through the memory store underneath.
class FailingSettingsStore final : public engine::SettingsStore {
public:
    void failAtWrite(int n) { writesLeft_ = n; }
    void neverFail() { writesLeft_ = -1; }

    int getInt(std::string_view key) const override { return inner_.getInt(key); }
    float getFloat(std::string_view key) const override { return inner_.getFloat(key); }
    bool hasKey(std::string_view key) const override { return inner_.hasKey(key); }
    std::vector<std::pair<std::string, engine::StoredValue>> entries() const override {
        return inner_.entries();
    }
    void setInt(std::string_view key, int value) override {
        countWrite();
        inner_.setInt(key, value);
    }
    void setFloat(std::string_view key, float value) override {
        countWrite();
        inner_.setFloat(key, value);
    }
    void transaction(const std::function<void()>& writes) override { inner_.transaction(writes); }

private:
    void countWrite() {
        if (writesLeft_ < 0) {
            return;
        }
        if (writesLeft_ <= 1) {
            writesLeft_ = 0;
            throw engine::StoreError("settings store \"test\": the disk is full");
        }
        --writesLeft_;
    }

    engine::MemorySettingsStore inner_;
    int writesLeft_ = -1;
};

}  // namespace testing_support
