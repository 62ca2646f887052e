#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/engine.h"

namespace engine {

// Decoded picture data: 8-bit RGBA, rows from the top, `width * 4` bytes per row, not
// premultiplied. Either empty or exactly `width * height * 4` bytes.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    bool empty() const { return width <= 0 || height <= 0; }
    bool valid() const {
        return empty() ? rgba.empty()
                       : rgba.size() == static_cast<std::size_t>(width) *
                                            static_cast<std::size_t>(height) * 4u;
    }
};

// A named picture that images show. Sprites from content carry only a name, which the desktop
// app maps to a look of its own; sprites made at run time (a downloaded icon) also carry their
// pixels, which whoever draws them shows as they are. The pixels are shared, never copied.
class Sprite : public Asset {
public:
    static void describe(TypeBuilder<Sprite>& type) { type.name("Sprite"); }

    Sprite() = default;
    // A sprite of the whole picture; a picture that is not `valid()` gives a sprite without pixels.
    explicit Sprite(std::shared_ptr<const PixelImage> picture)
        : pixels_(picture && !picture->empty() && picture->valid() ? std::move(picture) : nullptr) {
    }

    bool hasPixels() const { return pixels_ != nullptr; }
    // Null when the sprite has no pixels.
    const std::shared_ptr<const PixelImage>& pixels() const { return pixels_; }
    int width() const { return pixels_ ? pixels_->width : 0; }
    int height() const { return pixels_ ? pixels_->height : 0; }

    // Where the sprite's origin sits within it (0..1 from the bottom left) and how many of its
    // pixels make one scene unit.
    float pivotX = 0.5f;
    float pivotY = 0.5f;
    float pixelsPerUnit = 100.0f;

private:
    std::shared_ptr<const PixelImage> pixels_;
};

}  // namespace engine
