/*
 * Expands one 64-bit seed into four state words and maps 64-bit draws to integers or floats.
 * Results depend on the order of calls, as every draw advances the shared state.
 */
#include "engine/core/random.h"

namespace engine {
namespace {

uint64_t splitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

uint64_t rotl(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

}  // namespace

void Random::reseed(uint64_t seed) {
    for (uint64_t& word : state_) {
        // splitMix advances seed through its reference, so the four words come from different
        // inputs.
        word = splitMix(seed);
    }
}

// xoshiro256**
uint64_t Random::next() {
    const uint64_t result = rotl(state_[1] * 5, 7) * 9;
    const uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = rotl(state_[3], 45);
    return result;
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    // Widened first because the difference can exceed int. For range(-3, 4) the span is 7, and a
    // remainder of 0 to 6 gives -3 to 3.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<int64_t>(next() % span));
}

float Random::value() {
    // 24 random bits over 2^24 - 1 so both ends are reachable.
    return static_cast<float>(next() >> 40) / static_cast<float>((1u << 24) - 1);
}

float Random::range(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

}  // namespace engine
