// SPDX-License-Identifier: GPL-2.0-or-later
#include "import_picture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "test_pictures.h"
#include "tool_error.h"

namespace vurnu::picture_tool {
namespace {

using testing::ReadWholeFile;
using testing::ScratchDirectory;

// Checks how a decoded PNG becomes colour numbers and a 6-bit palette, and what reaches the disk.
// The conversion cases build a PngPicture in memory and hand it to PictureFromPng; the file cases
// run ImportPicture on paths in a scratch directory and look at the .pal and .kuv files it leaves.
// Refusals are checked by the text of the ToolError, and in the file cases also by the absence of
// the output palette.
PngPicture TrueColourPicture(std::vector<Rgb8> colours) {
  PngPicture png;
  png.width_px = kScreenWidthPx;
  png.height_px = kScreenHeightPx;
  png.colours = std::move(colours);
  return png;
}

TEST(ImportPictureTest, TrueColourGetsAPaletteInOrderOfFirstAppearance) {
  std::vector<Rgb8> colours(kScreenPixels, Rgb8{255, 255, 255});
  colours[0] = {0, 0, 0};
  colours[5] = {255, 0, 0};
  // Black returns at pixel 6 and must get number 0 again, not a fourth entry.
  colours[6] = {0, 0, 0};
  const IndexedPicture picture = PictureFromPng(TrueColourPicture(colours), "in.png");

  EXPECT_EQ(picture.pixels[0], 0);
  EXPECT_EQ(picture.pixels[1], 1);  // white came second
  EXPECT_EQ(picture.pixels[5], 2);
  EXPECT_EQ(picture.pixels[6], 0);
  EXPECT_EQ(picture.pixels[kScreenPixels - 1], 1);
  const std::array<std::uint8_t, 9> first_three = {0, 0, 0, 63, 63, 63, 63, 0, 0};
  EXPECT_TRUE(std::equal(first_three.begin(), first_three.end(), picture.dac_palette.begin()));
  EXPECT_TRUE(std::all_of(picture.dac_palette.begin() + 9, picture.dac_palette.end(),
                          [](std::uint8_t c) { return c == 0; }));
}

TEST(ImportPictureTest, IndexedPictureKeepsItsPaletteOrderAndIndices) {
  PngPicture png;
  png.width_px = kScreenWidthPx;
  png.height_px = kScreenHeightPx;
  png.indexed = true;
  png.palette = {{255, 255, 255}, {0, 0, 0}, {0, 128, 255}};
  png.indices.assign(kScreenPixels, 2);
  png.indices[7] = 1;
  const IndexedPicture picture = PictureFromPng(png, "in.png");

  EXPECT_EQ(picture.pixels, png.indices);
  // 128 becomes (128 * 63 + 127) / 255 = 8191 / 255 = 32 in integer division, and 255 becomes 63.
  const std::array<std::uint8_t, 9> first_three = {63, 63, 63, 0, 0, 0, 0, 32, 63};
  EXPECT_TRUE(std::equal(first_three.begin(), first_three.end(), picture.dac_palette.begin()));
  EXPECT_EQ(picture.dac_palette[9], 0);  // entries the PNG lacks are black
}

TEST(ImportPictureTest, MoreThan256ColoursIsRefusedWithTheRemedy) {
  std::vector<Rgb8> colours(kScreenPixels, Rgb8{0, 0, 0});
  // The first 256 pixels run through red 0 to 255 with green 0, the other 44 through red 0 to 43
  // with green 1. With the black of the rest of the screen that makes 301 colours, so the count in
  // the message must go on past the limit.
  for (std::size_t i = 0; i < 300; ++i) {
    colours[i] = {static_cast<std::uint8_t>(i % 256), static_cast<std::uint8_t>(i / 256), 7};
  }
  try {
    PictureFromPng(TrueColourPicture(colours), "busy.png");
    FAIL() << "a picture of 301 colours was taken";
  } catch (const ToolError& error) {
    EXPECT_EQ(std::string(error.what()),
              "busy.png has 301 colours; at most 256 fit - reduce it first, e.g. with pngquant "
              "256");
  }
}

TEST(ImportPictureTest, ExactlyThe256ColoursFit) {
  // The rest of the screen repeats the first colour.
  std::vector<Rgb8> colours(kScreenPixels, Rgb8{0, 1, 2});
  // Pixel 0 is set to the background colour itself, so the total stays at 256 and pixel 256 falls
  // back to number 0.
  for (std::size_t i = 0; i < 256; ++i) colours[i] = {static_cast<std::uint8_t>(i), 1, 2};
  const IndexedPicture picture = PictureFromPng(TrueColourPicture(colours), "in.png");
  EXPECT_EQ(picture.pixels[255], 255);
  EXPECT_EQ(picture.pixels[256], 0);
}

TEST(ImportPictureTest, OnlyTheMode13SizeIsTaken) {
  PngPicture png = TrueColourPicture(std::vector<Rgb8>(320 * 240));
  png.height_px = 240;
  EXPECT_THROW(
      {
        try {
          PictureFromPng(png, "tall.png");
        } catch (const ToolError& error) {
          EXPECT_STREQ(error.what(),
                       "tall.png is 320x240 pixels; the title picture must be 320x200");
          // Rethrown so that EXPECT_THROW still sees the error after its text has been checked.
          throw;
        }
      },
      ToolError);
}

// A PNG whose header declares a huge picture is refused on its size alone, before anything is
// allocated for its pixels (else 20000x20000 takes 1.2 GB, and 60000x60000 ends in bad_alloc).
TEST(ImportPictureTest, AHugeDeclaredSizeIsRefusedBeforeThePixelsAreRead) {
  ScratchDirectory directory;
  for (const std::uint32_t side_px : {20000u, 60000u}) {
    const std::string size = std::to_string(side_px) + "x" + std::to_string(side_px);
    const auto png = directory / (size + ".png");
    testing::WritePngDeclaringSize(png, side_px, side_px);
    try {
      ImportPicture(png, directory / "out");
      ADD_FAILURE() << size << " was taken";
    } catch (const ToolError& error) {
      EXPECT_EQ(error.what(),
                png.string() + " is " + size + " pixels; the title picture must be 320x200");
    }
    // ImportPicture writes the palette before the image, so a missing .pal shows that it stopped
    // before writing.
    EXPECT_FALSE(std::filesystem::exists(directory / "out.pal"));
  }
}

TEST(ImportPictureTest, WritesTheGameFilesByteForByte) {
  ScratchDirectory directory;
  std::vector<Rgb8> colours(kScreenPixels, Rgb8{255, 128, 0});
  // The last pixel, number 63999, gets a second colour. After the 7 header bytes it is byte 64006
  // of the image file.
  colours[320 * 199 + 319] = {0, 0, 4};
  testing::WriteRgbPng(directory / "in.png", kScreenWidthPx, kScreenHeightPx, colours);
  ImportPicture(directory / "in.png", directory / "out");

  const std::string image = ReadWholeFile(directory / "out.kuv");
  ASSERT_EQ(image.size(), 64007u);
  EXPECT_EQ(image.substr(0, 7), std::string("\xFD\x00\xA0\x00\x00\x00\xFA", 7));
  EXPECT_EQ(image[7], '\0');
  EXPECT_EQ(image[64006], '\1');

  // Colour 0 is 255, 128, 0 and gives 63, 32, 0; colour 1 is 0, 0, 4, where (4 * 63 + 127) / 255 =
  // 379 / 255 = 1.
  std::string palette = "63\r\n32\r\n0\r\n0\r\n0\r\n1\r\n";
  for (int i = 6; i < 768; ++i) palette += "0\r\n";
  EXPECT_EQ(ReadWholeFile(directory / "out.pal"), palette);
}

TEST(ImportPictureTest, AMissingPngIsNamed) {
  ScratchDirectory directory;
  try {
    ImportPicture(directory / "absent.png", directory / "out");
    FAIL() << "a missing file was imported";
  } catch (const ToolError& error) {
    EXPECT_NE(std::string(error.what()).find("absent.png"), std::string::npos) << error.what();
  }
  EXPECT_FALSE(std::filesystem::exists(directory / "out.pal"));
}

TEST(ImportPictureTest, AnImageFileThatCannotBeWrittenLeavesTheOldPairAsItWas) {
  ScratchDirectory directory;
  testing::WriteRgbPng(directory / "in.png", kScreenWidthPx, kScreenHeightPx,
                       std::vector<Rgb8>(kScreenPixels, Rgb8{255, 128, 0}));
  { std::ofstream(directory / "out.pal") << "the old palette"; }
  std::filesystem::create_directory(directory / "out.kuv");
  try {
    ImportPicture(directory / "in.png", directory / "out");
    FAIL() << "an image file that is a directory was written";
  } catch (const ToolError& error) {
    EXPECT_EQ(std::string(error.what()),
              "cannot write " + (directory / "out.kuv").string() + ": Is a directory");
  }
  EXPECT_EQ(ReadWholeFile(directory / "out.pal"), "the old palette");
  EXPECT_TRUE(std::filesystem::is_directory(directory / "out.kuv"));
  // Nothing half-made is left beside them.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(directory / "")) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"in.png", "out.kuv", "out.pal"}));
}

}  // namespace
}  // namespace vurnu::picture_tool
