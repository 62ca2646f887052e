/*
 * Turns PNG bytes into an RGBA picture in stages, cheapest first: file size, signature, header,
 * announced dimensions, and pixels last. A stage that fails returns early with an error text and
 * no pixels. libpng's simplified reader carries its state from the header step to the pixel step
 * in one object.
 */
#include "engine/net/png_decoder.h"

#include <png.h>

#include <cstring>

namespace engine::net {

namespace {

constexpr std::size_t signatureBytes = 8;

// Frees libpng's state however decoding ends.
class PngReader {
public:
    PngReader() {
        // libpng expects a zeroed struct with its version filled in before reading begins.
        std::memset(&image_, 0, sizeof image_);
        image_.version = PNG_IMAGE_VERSION;
    }
    ~PngReader() { png_image_free(&image_); }
    PngReader(const PngReader&) = delete;
    PngReader& operator=(const PngReader&) = delete;

    png_image& image() { return image_; }
    std::string message() const { return image_.message; }

private:
    png_image image_;
};

DecodedImage refused(std::string why) {
    DecodedImage result;
    result.error = std::move(why);
    return result;
}

std::string sizeText(png_uint_32 width, png_uint_32 height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

}  // namespace

DecodedImage decodePng(std::string_view bytes, const ImageLimits& limits) {
    if (bytes.size() > limits.maxFileBytes) {
        return refused("image of " + std::to_string(bytes.size()) + " bytes is above the cap of " +
                       std::to_string(limits.maxFileBytes));
    }
    if (bytes.size() < signatureBytes ||
        png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, signatureBytes) != 0) {
        return refused("not a PNG image");
    }
    PngReader reader;
    png_image& image = reader.image();
    if (png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()) == 0) {
        return refused("unreadable PNG header: " + reader.message());
    }
    const png_uint_32 width = image.width;
    const png_uint_32 height = image.height;
    // A negative cap becomes 0 before the unsigned conversion, so it refuses every picture instead
    // of wrapping to a huge limit.
    const auto side = static_cast<png_uint_32>(limits.maxSide > 0 ? limits.maxSide : 0);
    // The area is computed in size_t rather than libpng's 32-bit type. With the default caps 2048
    // x 512 is exactly 1048576 pixels and passes, while 2048 x 513 is refused.
    if (width == 0 || height == 0 || width > side || height > side ||
        static_cast<std::size_t>(width) * height > limits.maxPixels) {
        return refused("image of " + sizeText(width, height) + " pixels is above the caps");
    }
    // The format must be set before PNG_IMAGE_SIZE, which derives the buffer size from it: four
    // bytes per pixel here.
    image.format = PNG_FORMAT_RGBA;
    DecodedImage result;
    result.image.width = static_cast<int>(width);
    result.image.height = static_cast<int>(height);
    result.image.rgba.resize(PNG_IMAGE_SIZE(image));
    if (png_image_finish_read(&image, nullptr, result.image.rgba.data(), 0, nullptr) == 0) {
        return refused("broken PNG data: " + reader.message());
    }
    return result;
}

}  // namespace engine::net
