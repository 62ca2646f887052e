#include "engine/store/settings_store.h"

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>

namespace engine {

int floatAsStoredInt(float value) {
    // -2^31 and 2^31 are exact floats; anything at or past them is out of range.
    constexpr float kTwoPow31 = 2147483648.0f;
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= kTwoPow31) {
        return INT_MAX;
    }
    if (value < -kTwoPow31) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

bool sameStoredValue(const StoredValue& a, const StoredValue& b) {
    if (a.index() != b.index()) {
        return false;
    }
    if (const int* i = std::get_if<int>(&a)) {
        return *i == std::get<int>(b);
    }
    return std::bit_cast<std::uint32_t>(std::get<float>(a)) ==
           std::bit_cast<std::uint32_t>(std::get<float>(b));
}

void SettingsStore::requireStorable(std::string_view key, float value) {
    if (std::isnan(value)) {
        // Keys are arbitrary bytes and may be huge; the message shows their start.
        const std::string shown =
            key.size() <= 80 ? std::string(key) : std::string(key.substr(0, 80)) + "...";
        throw std::invalid_argument("setting \"" + shown + "\": NaN cannot be stored");
    }
}

}  // namespace engine
