#pragma once

#include <cstddef>

namespace engine {

inline constexpr size_t cacheLine = 64;

// Asks for the first `bytes` of a block ahead of a walk that will read them (null: nothing).
// With `lineBefore`, also the line before it, where an aligned allocator keeps the block's start.
inline void prefetchBlock(const void* block, size_t bytes, bool lineBefore = false) {
    if (block == nullptr) {
        return;
    }
    const char* start = static_cast<const char*>(block);
    if (lineBefore) {
        __builtin_prefetch(start - 1);
    }
    for (size_t offset = 0; offset < bytes; offset += cacheLine) {
        __builtin_prefetch(start + offset);
    }
}

}  // namespace engine
