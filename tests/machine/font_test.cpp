// SPDX-License-Identifier: GPL-2.0-or-later
// The code page 437 VGA fonts: the glyph order is code page 437's, in both heights.
#include "machine/font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace vurnu::machine {
namespace {

// A glyph as rows of '#' (pixel set) and '.' (pixel clear), leftmost pixel first.
std::vector<std::string> Picture(std::span<const std::uint8_t> rows) {
  // Turning the bytes into drawn rows lets a failed comparison print the two glyphs as pictures.
  std::vector<std::string> picture;
  for (const std::uint8_t row : rows) {
    std::string line;
    // Bit 7 is the leftmost pixel, so the bits are taken from high to low: CCh becomes "##..##..".
    for (int bit = 7; bit >= 0; --bit) line += ((row >> bit) & 1) ? '#' : '.';
    picture.push_back(line);
  }
  return picture;
}

// The picture needs one string of eight characters for each row of the cell, because comparing the
// vectors compares their lengths too: 16 strings for the tall font, 8 for the short one.
struct ExpectedGlyph {
  int cell_height_px;
  std::uint8_t character;
  const char* name;
  std::vector<std::string> picture;
};

// The list is built on the first call and kept, so the returned reference stays good. It favours
// characters above 7Fh, where code pages differ: a font in another code page's order would show
// other shapes at these codes.
const std::vector<ExpectedGlyph>& ExpectedGlyphs() {
  // clang-format off
  static const std::vector<ExpectedGlyph> kGlyphs = {
      {16, 0x84, "a diaeresis", {
          "........",
          "........",
          "##..##..",
          "........",
          "........",
          ".####...",
          "....##..",
          ".#####..",
          "##..##..",
          "##..##..",
          "##..##..",
          ".###.##.",
          "........",
          "........",
          "........",
          "........",
      }},
      {16, 0x94, "o diaeresis", {
          "........",
          "........",
          "##...##.",
          "........",
          "........",
          ".#####..",
          "##...##.",
          "##...##.",
          "##...##.",
          "##...##.",
          "##...##.",
          ".#####..",
          "........",
          "........",
          "........",
          "........",
      }},
      {16, 0x8E, "A diaeresis", {
          "........",
          "##...##.",
          "........",
          "...#....",
          "..###...",
          ".##.##..",
          "##...##.",
          "##...##.",
          "#######.",
          "##...##.",
          "##...##.",
          "##...##.",
          "........",
          "........",
          "........",
          "........",
      }},
      {16, 0xC9, "double box corner", {
          "........",
          "........",
          "........",
          "........",
          "........",
          "..######",
          "..##....",
          "..##.###",
          "..##.##.",
          "..##.##.",
          "..##.##.",
          "..##.##.",
          "..##.##.",
          "..##.##.",
          "..##.##.",
          "..##.##.",
      }},
      {16, 0xE1, "sharp s", {
          "........",
          "........",
          ".####...",
          "##..##..",
          "##..##..",
          "##..##..",
          "##.##...",
          "##..##..",
          "##...##.",
          "##...##.",
          "##...##.",
          "##..##..",
          "........",
          "........",
          "........",
          "........",
      }},
      {8, 0x84, "a diaeresis", {
          "##...##.",
          "........",
          ".####...",
          "....##..",
          ".#####..",
          "##..##..",
          ".###.##.",
          "........",
      }},
      {8, 0x94, "o diaeresis", {
          "##...##.",
          "........",
          ".#####..",
          "##...##.",
          "##...##.",
          "##...##.",
          ".#####..",
          "........",
      }},
      {8, 0x8E, "A diaeresis", {
          "##...##.",
          "..###...",
          ".##.##..",
          "##...##.",
          "#######.",
          "##...##.",
          "##...##.",
          "........",
      }},
      {8, 0x9B, "cent sign", {
          "...##...",
          "...##...",
          ".######.",
          "##......",
          "##......",
          ".######.",
          "...##...",
          "...##...",
      }},
      {8, 0x9D, "yen sign", {
          ".##..##.",
          ".##..##.",
          "..####..",
          ".######.",
          "...##...",
          ".######.",
          "...##...",
          "...##...",
      }},
      {8, 0xAF, "right guillemet", {
          "........",
          "##..##..",
          ".##..##.",
          "..##..##",
          ".##..##.",
          "##..##..",
          "........",
          "........",
      }},
      {8, 0xC9, "double box corner", {
          "........",
          "........",
          "..######",
          "..##....",
          "..##.###",
          "..##.##.",
          "..##.##.",
          "..##.##.",
      }},
      {8, 0xE1, "sharp s", {
          ".####...",
          "##..##..",
          "##..##..",
          "##.##...",
          "##..##..",
          "##...##.",
          "##..##..",
          "........",
      }},
  };
  // clang-format on
  return kGlyphs;
}

TEST(FontTest, GlyphsMatchCodePage437Bitmaps) {
  for (const ExpectedGlyph& expected : ExpectedGlyphs()) {
    // The trace names the glyph in any failure inside this pass of the loop. The height goes out
    // before std::hex, so it prints in decimal, and the character is widened to int because a
    // uint8_t would print as a raw character.
    SCOPED_TRACE(testing::Message() << "8x" << expected.cell_height_px << " glyph " << std::hex
                                    << int{expected.character} << "h " << expected.name);
    EXPECT_EQ(Picture(GlyphRows(expected.cell_height_px, expected.character)), expected.picture);
  }
}

// Compares addresses and not contents, so GlyphRows must return a view into the font tables
// themselves. A glyph starts at its code times the cell height: 'A', 65, is at byte 1040 of the
// 8x16 font and at byte 520 of the 8x8 one.
TEST(FontTest, GlyphRowsAreTheRightSliceOfTheFont) {
  for (int character = 0; character < kGlyphCount; ++character) {
    const auto code = static_cast<std::uint8_t>(character);
    const std::span<const std::uint8_t> tall = GlyphRows(16, code);
    // The length is checked apart from the address, since a view could start at the right byte and
    // still run on into the next glyph.
    ASSERT_EQ(tall.size(), 16u);
    EXPECT_EQ(tall.data(), Font8x16().data() + character * 16);
    const std::span<const std::uint8_t> short_rows = GlyphRows(8, code);
    ASSERT_EQ(short_rows.size(), 8u);
    EXPECT_EQ(short_rows.data(), Font8x8().data() + character * 8);
  }
}

// DBh is the full block. With each row at FFh, neighbouring cells join without a gap.
TEST(FontTest, FullBlockIsFullInBothHeights) {
  for (const int height : {16, 8}) {
    for (const std::uint8_t row : GlyphRows(height, 0xDB)) EXPECT_EQ(row, 0xFF) << height;
  }
}

// The lower half block is full in the lower half. In the VGA's 8x16 font it starts one row above
// the middle (rows 7-15, as the IBM ROM has it), and the upper half block DFh fills the rest.
TEST(FontTest, LowerHalfBlockFillsTheLowerHalf) {
  // For the 16-row font the lower block has nine full rows, 7 to 15, and the upper one seven, 0 to
  // 6. The 8-row font splits evenly at row 4.
  struct Case {
    int height;
    int first_full_row;
  };
  for (const Case c : {Case{16, 7}, Case{8, 4}}) {
    const std::span<const std::uint8_t> lower = GlyphRows(c.height, 0xDC);
    const std::span<const std::uint8_t> upper = GlyphRows(c.height, 0xDF);
    for (int row = 0; row < c.height; ++row) {
      // One flag gives both expected rows, so the two blocks must be exact opposites: together
      // they fill the cell and no row belongs to both.
      const bool full = row >= c.first_full_row;
      EXPECT_EQ(lower[row], full ? 0xFF : 0x00) << c.height << " row " << row;
      EXPECT_EQ(upper[row], full ? 0x00 : 0xFF) << c.height << " row " << row;
    }
  }
}

// "Darker" here means more pixels set. Only the order of the counts is checked, not the dither
// patterns, so the fonts may draw the shades differently.
TEST(FontTest, ShadesGetDarkerFromB0hToB2h) {
  for (const int height : {16, 8}) {
    // Starting from 0 means that the lightest shade must set at least one pixel.
    int previous = 0;
    // to_array with a named type keeps the codes as uint8_t, which GlyphRows takes. A plain braced
    // list would make them int.
    for (const std::uint8_t character : std::to_array<std::uint8_t>({0xB0, 0xB1, 0xB2})) {
      int pixels = 0;
      // Each set bit is one pixel, so adding up the bit counts of the rows gives the glyph's
      // total.
      for (const std::uint8_t row : GlyphRows(height, character)) pixels += std::popcount(row);
      EXPECT_GT(pixels, previous) << height << " " << int{character};
      // A cell has 128 pixels at height 16 and 64 at height 8. Staying below that keeps even the
      // darkest shade apart from the full block.
      EXPECT_LT(pixels, height * 8) << height << " " << int{character};
      previous = pixels;
    }
  }
}

TEST(FontTest, SpaceIsEmptyAndLettersAreNot) {
  for (const int height : {16, 8}) {
    // Blank means that no row has a pixel set. An empty view would count as blank as well, but the
    // slice test above already requires 16 or 8 rows.
    const auto blank = [](std::span<const std::uint8_t> rows) {
      return std::all_of(rows.begin(), rows.end(), [](std::uint8_t row) { return row == 0; });
    };
    EXPECT_TRUE(blank(GlyphRows(height, ' '))) << height;
    // Code 00h must draw nothing, just like the space, so cells holding either one look the same.
    EXPECT_TRUE(blank(GlyphRows(height, 0x00))) << height;
    EXPECT_FALSE(blank(GlyphRows(height, 'A'))) << height;
    EXPECT_FALSE(blank(GlyphRows(height, 'z'))) << height;
  }
}

// A height of 14 gets the 8x8 font, so the view has 8 rows, not 14. A caller must go by the size
// of the view and not by the height it asked for.
TEST(FontTest, AnyHeightOtherThan16UsesThe8x8Font) {
  const std::span<const std::uint8_t> rows = GlyphRows(14, 'A');
  ASSERT_EQ(rows.size(), 8u);
  // The same address as for height 8 shows that the fallback is the very same glyph and not a
  // scaled copy.
  EXPECT_EQ(rows.data(), GlyphRows(8, 'A').data());
}

}  // namespace
}  // namespace vurnu::machine
