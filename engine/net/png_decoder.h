#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "engine/ui/Sprite.h"

namespace engine::net {

// Caps on a downloaded picture, checked before any pixel is decoded.
struct ImageLimits {
    std::size_t maxFileBytes = 2u << 20;
    int maxSide = 2048;
    std::size_t maxPixels = 1024u * 1024u;
};

struct DecodedImage {
    PixelImage image;   // empty on failure
    std::string error;  // why it was refused; empty on success

    bool ok() const { return error.empty(); }
};

// Decodes PNG file bytes into 8-bit RGBA, whatever the file's own format (palette, grey,
// 16-bit, with or without alpha). Refuses, without decoding, a file above the byte cap, a file
// that is not a PNG, and a picture whose announced width, height or area is above the caps.
// A pure function of its input: safe for any bytes.
DecodedImage decodePng(std::string_view bytes, const ImageLimits& limits = {});

}  // namespace engine::net
