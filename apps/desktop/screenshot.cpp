/*
 * Copies the current framebuffer into a Picture and writes a Picture as PNG through libpng, both
 * with rows packed without padding.
 */
#include "apps/desktop/screenshot.h"

#include <algorithm>

#include <GL/glcorearb.h>
#include <png.h>

#include "engine/core/check.h"

namespace desktop {

Picture readFramebuffer(int width, int height) {
    Picture picture{width, height, {}};
    const size_t row = static_cast<size_t>(width) * 3;
    picture.rgb.resize(row * static_cast<size_t>(height));
    // The default alignment of 4 would pad rows: 5 pixels would take 16 bytes instead of 15 and
    // run past the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, picture.rgb.data());
    // GL counts rows from the bottom.
    for (size_t top = 0, bottom = static_cast<size_t>(height) - 1; top < bottom; ++top, --bottom) {
        // Swapping inwards from both ends leaves the middle row of an odd height in place.
        std::swap_ranges(picture.rgb.begin() + static_cast<std::ptrdiff_t>(top * row),
                         picture.rgb.begin() + static_cast<std::ptrdiff_t>((top + 1) * row),
                         picture.rgb.begin() + static_cast<std::ptrdiff_t>(bottom * row));
    }
    return picture;
}

void writePng(const std::filesystem::path& path, const Picture& picture) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = PNG_FORMAT_RGB;
    // The stride of width * 3 matches the packed rows; a zero return means failure, with the
    // reason in image.message.
    const bool written = png_image_write_to_file(&image, path.c_str(), 0, picture.rgb.data(),
                                                 picture.width * 3, nullptr) != 0;
    if (!written) {
        const std::string reason = image.message;
        png_image_free(&image);
        throw engine::Error(path.string() + ": cannot write the screenshot: " + reason);
    }
}

}  // namespace desktop
