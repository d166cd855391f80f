// SPDX-License-Identifier: GPL-2.0-or-later
// PNG files of the kinds an artist may hand in all read to the same pixels.
#include "png_file.h"

#include <gtest/gtest.h>
#include <png.h>

#include <fstream>

#include "test_pictures.h"
#include "tool_error.h"

namespace vurnu::picture_tool {
namespace {

using testing::ScratchDirectory;

// Writes small PNG files in several pixel formats with libpng and checks what ReadPngFile makes of
// them. WriteSimplePng puts 4x2 samples into a scratch directory; grey and RGBA files must come
// back as RGB colours, a colour-mapped one as indices plus palette. Cut or foreign files must
// raise a ToolError that begins with the path.
constexpr std::uint32_t kWidthPx = 4;
constexpr std::uint32_t kHeightPx = 2;

void WriteSimplePng(const std::filesystem::path& path, std::uint32_t format,
                    const std::vector<std::uint8_t>& samples,
                    const std::vector<std::uint8_t>& colormap = {},
                    std::uint32_t colormap_entries = 0) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = kWidthPx;
  image.height = kHeightPx;
  image.format = format;
  image.colormap_entries = colormap_entries;
  // The row stride of 0 lets libpng take the rows as tightly packed. A failed assertion here
  // leaves just this helper, and the calling test runs on.
  ASSERT_TRUE(png_image_write_to_file(&image, path.c_str(), 0, samples.data(), 0,
                                      colormap.empty() ? nullptr : colormap.data()))
      << image.message;
}

TEST(PngFileTest, GreyBecomesRgb) {
  ScratchDirectory directory;
  WriteSimplePng(directory / "grey.png", PNG_FORMAT_GRAY, {0, 50, 100, 255, 255, 100, 50, 0});
  const PngPicture png = ReadPngFile(directory / "grey.png");
  ASSERT_FALSE(png.indexed);
  ASSERT_EQ(png.colours.size(), kWidthPx * kHeightPx);
  EXPECT_EQ(png.colours[1], (Rgb8{50, 50, 50}));
  EXPECT_EQ(png.colours[3], (Rgb8{255, 255, 255}));
}

TEST(PngFileTest, TransparencyIsDroppedAndTheColourKept) {
  ScratchDirectory directory;
  std::vector<std::uint8_t> rgba;
  for (std::uint8_t i = 0; i < kWidthPx * kHeightPx; ++i) {
    // The largest sample is 7 * 36 = 252, so none overflows. Pixel 5 has red 150 and alpha 180;
    // its colour must come back without blending.
    rgba.insert(rgba.end(),
                {static_cast<std::uint8_t>(i * 30), 20, 200, static_cast<std::uint8_t>(i * 36)});
  }
  WriteSimplePng(directory / "rgba.png", PNG_FORMAT_RGBA, rgba);
  const PngPicture png = ReadPngFile(directory / "rgba.png");
  ASSERT_FALSE(png.indexed);
  EXPECT_EQ(png.colours[5], (Rgb8{150, 20, 200}));
}

TEST(PngFileTest, ASmallPaletteKeepsItsEntriesAndIndices) {
  ScratchDirectory directory;
  const std::vector<std::uint8_t> colormap = {10, 20, 30, 40, 50, 60, 70, 80, 90};
  const std::vector<std::uint8_t> indices = {2, 1, 0, 2, 0, 0, 1, 2};
  // With three entries libpng stores 2 bits per index, so the reader has to unpack them to one
  // byte per pixel.
  WriteSimplePng(directory / "small.png", PNG_FORMAT_RGB_COLORMAP, indices, colormap, 3);
  const PngPicture png = ReadPngFile(directory / "small.png");
  ASSERT_TRUE(png.indexed);
  EXPECT_EQ(png.indices, indices);
  EXPECT_EQ(png.palette, (std::vector<Rgb8>{{10, 20, 30}, {40, 50, 60}, {70, 80, 90}}));
}

TEST(PngFileTest, AFileThatIsNoPngIsRefusedByName) {
  ScratchDirectory directory;
  testing::WriteRgbPng(directory / "cut.png", kWidthPx, kHeightPx,
                       std::vector<Rgb8>(kWidthPx * kHeightPx));
  // 40 bytes hold the signature (8), the whole IHDR chunk (25) and 7 bytes of the next chunk: the
  // header is complete, the pixels are missing.
  std::filesystem::resize_file(directory / "cut.png", 40);
  std::ofstream(directory / "pair.kuv") << "not a picture";
  for (const char* name : {"cut.png", "pair.kuv"}) {
    try {
      ReadPngFile(directory / name);
      ADD_FAILURE() << name << " was read";
    } catch (const ToolError& error) {
      EXPECT_EQ(std::string(error.what()).rfind((directory / name).string() + ": ", 0), 0u)
          << error.what();
    }
  }
}

}  // namespace
}  // namespace vurnu::picture_tool
