/*
 * Writes a small picture as PNG, reads it back with libpng and compares every byte, then writes to
 * a path whose folder does not exist and expects an error that names the file.
 */
#include <png.h>

#include <filesystem>

#include <gmock/gmock.h>

#include "apps/desktop/screenshot.h"
#include "engine/core/check.h"
#include "engine/core/temporary_folder.h"

namespace desktop_test {
namespace {

TEST(WritePng, PixelsReadBackUnchangedAndAnUnwritablePathNamesTheFile) {
    desktop::Picture picture{3, 2, {}};
    // 3 x 2 pixels of 3 bytes make 18 values, and the largest, 17 x 14 = 238, still fits a byte,
    // so they all differ.
    for (int index = 0; index < 18; ++index) {
        picture.rgb.push_back(static_cast<uint8_t>(index * 14));
    }
    const engine::TemporaryFolder folder("screenshot-test");
    const auto path = folder.path() / "picture.png";
    desktop::writePng(path, picture);

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    ASSERT_NE(png_image_begin_read_from_file(&image, path.c_str()), 0);
    // Set before PNG_IMAGE_SIZE, which works out the buffer size from the format.
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    ASSERT_NE(png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr), 0);
    EXPECT_EQ(image.width, 3u);
    EXPECT_EQ(image.height, 2u);
    EXPECT_EQ(pixels, picture.rgb);

    const auto nowhere = folder.path() / "no_such_folder" / "x.png";
    try {
        desktop::writePng(nowhere, picture);
        FAIL() << "no error";
    } catch (const engine::Error& error) {
        EXPECT_THAT(error.what(), ::testing::HasSubstr(nowhere.string()));
    }
}

}  // namespace
}  // namespace desktop_test
