#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/store/settings_store.h"

namespace engine {

// The settings cache's table: keys to stored values, looked up by view. Settings are read every
// frame and never removed, so it is open addressing over a power-of-two array (a mask instead of
// the modulo of a node-based map, one probe for the few dozen keys a game keeps), and it only
// grows.
class KeyTable {
public:
    // The value stored under key, or nullptr. Valid until the next put.
    const StoredValue* find(std::string_view key) const {
        if (slots_.empty()) {
            return nullptr;
        }
        const Slot& slot = slots_[slotOf(key, hashOf(key))];
        return slot.used ? &slot.value : nullptr;
    }

    void put(std::string_view key, const StoredValue& value) {
        // At most half full, so a probe ends soon at a free slot.
        if ((size_ + 1) * 2 > slots_.size()) {
            grow();
        }
        const std::size_t hash = hashOf(key);
        Slot& slot = slots_[slotOf(key, hash)];
        if (!slot.used) {
            slot = Slot{std::string(key), value, hash, true};
            ++size_;
        }
        slot.value = value;
    }

    std::size_t size() const { return size_; }

    template <class Visit>
    void forEach(const Visit& visit) const {
        for (const Slot& slot : slots_) {
            if (slot.used) {
                visit(slot.key, slot.value);
            }
        }
    }

private:
    struct Slot {
        std::string key;
        StoredValue value;
        std::size_t hash = 0;
        bool used = false;
    };

    static std::size_t hashOf(std::string_view key) { return std::hash<std::string_view>{}(key); }
    std::size_t mask() const { return slots_.size() - 1; }

    // The slot holding key, or the free slot where it would go.
    std::size_t slotOf(std::string_view key, std::size_t hash) const {
        std::size_t index = hash & mask();
        while (slots_[index].used && (slots_[index].hash != hash || slots_[index].key != key)) {
            index = (index + 1) & mask();
        }
        return index;
    }

    void grow() {
        std::vector<Slot> old(slots_.empty() ? 64 : slots_.size() * 2);
        old.swap(slots_);
        for (Slot& slot : old) {
            if (slot.used) {
                std::size_t index = slot.hash & mask();
                while (slots_[index].used) {
                    index = (index + 1) & mask();
                }
                slots_[index] = std::move(slot);
            }
        }
    }

    std::vector<Slot> slots_;
    std::size_t size_ = 0;
};

}  // namespace engine
