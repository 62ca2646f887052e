#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace desktop {

// An 8-bit RGB picture, rows from the top.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;
};

// The current GL read framebuffer's colour (the frame just drawn, before the swap).
Picture readFramebuffer(int width, int height);

// Writes the picture as PNG; an Error naming the file when it cannot be written.
void writePng(const std::filesystem::path& path, const Picture& picture);

}  // namespace desktop
