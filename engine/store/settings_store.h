#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// A stored setting: the kind it was last written with, and its value.
using StoredValue = std::variant<int, float>;

// A float read as an int: truncates toward zero; values beyond the int range saturate to its
// limits (so the conversion is always defined); NaN reads 0.
int floatAsStoredInt(float value);

// Reads a stored value as an int (a float as floatAsStoredInt does). Inline: settings are read
// every frame, and the common case is an int read as an int.
inline int storedAsInt(const StoredValue& value) {
    const int* stored = std::get_if<int>(&value);
    return stored != nullptr ? *stored : floatAsStoredInt(*std::get_if<float>(&value));
}

// Reads a stored value as a float. An int converts to the nearest float (exact up to 2^24).
inline float storedAsFloat(const StoredValue& value) {
    const float* stored = std::get_if<float>(&value);
    return stored != nullptr ? *stored : static_cast<float>(*std::get_if<int>(&value));
}

// Two stored values are the same when they have the same kind and the same bits: 0.0f and -0.0f
// differ, and an int 1 differs from a float 1.0f.
bool sameStoredValue(const StoredValue& a, const StoredValue& b);

// The store cannot be opened (or its folder made). The message names the file and the reason.
// Writes never throw it: a write the file refuses is kept in memory (see SettingsStore).
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The persistent key-value settings store the game keeps its progress in.
//
// Contract shared by every implementation:
// - An absent key reads 0 / 0.0f and hasKey() is false for it.
// - Reads convert between kinds (storedAsInt / storedAsFloat), so a key written as an int can be
//   read as a float and the other way round.
// - A write replaces both the value and the kind of the key.
// - setFloat refuses NaN with std::invalid_argument naming the key: it cannot be kept faithfully.
// - Keys are arbitrary byte strings; entries() sorts them byte-wise.
// - transaction() keeps writes that belong together together: all of them or none.
// - A write the storage refuses (a full disk, an I/O error) never fails the caller: the value is
//   kept in memory, reads see it, and the store keeps trying to make it durable with its later
//   writes and when it closes. The game goes on and nothing the player did is dropped.
// - Not thread-safe: use it from the main loop.
class SettingsStore {
public:
    virtual ~SettingsStore() = default;

    virtual int getInt(std::string_view key) const = 0;
    virtual float getFloat(std::string_view key) const = 0;
    virtual void setInt(std::string_view key, int value) = 0;
    virtual void setFloat(std::string_view key, float value) = 0;
    virtual bool hasKey(std::string_view key) const = 0;

    // Every stored key with its value, sorted by key.
    virtual std::vector<std::pair<std::string, StoredValue>> entries() const = 0;

    // Runs `writes` as one group: what they store is kept whole or not at all. Reads inside see
    // the group's writes. When `writes` throws (setFloat's NaN refusal included), every key is as
    // it was before the group and the exception is rethrown. When the storage refuses the group,
    // its writes stay in memory and reach the storage later, all together, never half of them.
    // A group inside a group joins the outer one.
    virtual void transaction(const std::function<void()>& writes) = 0;

protected:
    SettingsStore() = default;
    SettingsStore(const SettingsStore&) = default;
    SettingsStore& operator=(const SettingsStore&) = default;

    // Throws std::invalid_argument when value is NaN.
    static void requireStorable(std::string_view key, float value);
};

}  // namespace engine
