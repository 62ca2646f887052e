#pragma once

#include <cstdint>

namespace engine {

// The run's one random source. Its own generator and mappings (not the standard library's
// distributions, whose results differ between library versions) so a seed repeats everywhere.
class Random {
public:
    explicit Random(uint64_t seed = 1) { reseed(seed); }

    void reseed(uint64_t seed);
    uint64_t next();
    // An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive);
    // A float in [minInclusive, maxInclusive].
    float range(float minInclusive, float maxInclusive);
    // A float in [0, 1].
    float value();

private:
    uint64_t state_[4] = {};
};

}  // namespace engine
