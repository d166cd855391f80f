// SPDX-License-Identifier: GPL-2.0-or-later
// Import then export: the pixels and the 6-bit colours come back unchanged.
#include <gtest/gtest.h>

#include "dac_colours.h"
#include "export_picture.h"
#include "import_picture.h"
#include "test_pictures.h"

namespace vurnu::picture_tool {
namespace {

using testing::MixedIndices;
using testing::MixedPalette;
using testing::ScratchDirectory;

// Runs PNG files through ImportPicture and ExportPicture and compares the result with the input.
// Colours are compared after SixBitsOf, since the pair stores 6 bits and the 8-bit values may
// change: 128 is stored as 32 and returns as 130. SixBitPalette lays a palette out as red, green,
// blue triples in that form, with zeros for entries the palette lacks.
std::array<std::uint8_t, kPaletteNumbers> SixBitPalette(const std::vector<Rgb8>& palette) {
  std::array<std::uint8_t, kPaletteNumbers> dac{};
  for (std::size_t c = 0; c < palette.size() && c < 256; ++c) {
    dac[3 * c] = SixBitsOf(palette[c].red);
    dac[3 * c + 1] = SixBitsOf(palette[c].green);
    dac[3 * c + 2] = SixBitsOf(palette[c].blue);
  }
  return dac;
}

TEST(RoundTripTest, IndexedPngComesBackWithTheSameIndicesAndColours) {
  ScratchDirectory directory;
  const std::array<Rgb8, 256> palette = MixedPalette();
  WriteIndexedPngFile(directory / "in.png", kScreenWidthPx, kScreenHeightPx, MixedIndices(),
                      palette);

  ImportPicture(directory / "in.png", directory / "pair");
  ExportPicture(directory / "pair", directory / "out.png");

  const PngPicture out = ReadPngFile(directory / "out.png");
  ASSERT_TRUE(out.indexed);
  EXPECT_EQ(out.width_px, kScreenWidthPx);
  EXPECT_EQ(out.height_px, kScreenHeightPx);
  EXPECT_EQ(out.indices, MixedIndices());
  ASSERT_EQ(out.palette.size(), 256u);
  EXPECT_EQ(SixBitPalette(out.palette),
            SixBitPalette(std::vector<Rgb8>(palette.begin(), palette.end())));

  // The exported PNG imports to the very same pair.
  ImportPicture(directory / "out.png", directory / "again");
  // A returned 130 goes back to 32, so a second import loses nothing more and the files match byte
  // for byte.
  EXPECT_EQ(testing::ReadWholeFile(directory / "again.pal"),
            testing::ReadWholeFile(directory / "pair.pal"));
  EXPECT_EQ(testing::ReadWholeFile(directory / "again.kuv"),
            testing::ReadWholeFile(directory / "pair.kuv"));
}

TEST(RoundTripTest, TrueColourPngComesBackWithTheSameColourAtEveryPixel) {
  ScratchDirectory directory;
  const std::array<Rgb8, 256> palette = MixedPalette();
  std::vector<Rgb8> colours;
  // Each colour number is replaced by its colour, so the PNG carries no palette. The 256 colours
  // all differ in red, which makes exactly as many as an import takes.
  for (std::uint8_t index : MixedIndices()) colours.push_back(palette[index]);
  testing::WriteRgbPng(directory / "in.png", kScreenWidthPx, kScreenHeightPx, colours);

  ImportPicture(directory / "in.png", directory / "pair");
  ExportPicture(directory / "pair", directory / "out.png");

  const PngPicture out = ReadPngFile(directory / "out.png");
  ASSERT_TRUE(out.indexed);
  ASSERT_EQ(out.indices.size(), colours.size());
  for (std::size_t i = 0; i < colours.size(); ++i) {
    // The import numbers the colours anew by first appearance, so the indices may differ from
    // MixedIndices and the colour must be looked up through the exported palette.
    const Rgb8 shown = out.palette.at(out.indices[i]);
    ASSERT_EQ(SixBitsOf(shown.red), SixBitsOf(colours[i].red)) << "pixel " << i;
    ASSERT_EQ(SixBitsOf(shown.green), SixBitsOf(colours[i].green)) << "pixel " << i;
    ASSERT_EQ(SixBitsOf(shown.blue), SixBitsOf(colours[i].blue)) << "pixel " << i;
  }
}

}  // namespace
}  // namespace vurnu::picture_tool
