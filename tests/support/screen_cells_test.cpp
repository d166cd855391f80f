// SPDX-License-Identifier: GPL-2.0-or-later
// The tests' reading of the screen from its pixels: every glyph as itself, and the line input's
// XOR cursor over a glyph read as that glyph with a cursor.
#include "support/screen_cells.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "machine/font.h"
#include "machine/video_state.h"

namespace vurnu::testing {
namespace {

using machine::CursorShape;
using machine::DisplayMode;
using machine::GlyphRows;
using machine::ModeGeometry;
using machine::VideoState;

// Draws glyphs and cursors into a VideoState and checks what ReadScreenCells makes of the
// resulting pixels. Several codes can share one shape in the font, so the widest test compares
// glyph rows through SameGlyph and IsBlank instead of codes. The XorCursor cases run one test body
// over pairs of glyph and cursor, and the remaining tests cover look-alike glyphs, a cursor on an
// empty cell and a stray pixel. Each test sets a graphics mode before it draws, because in text
// mode the reader returns no cells at all.
bool SameGlyph(int cell_height_px, std::uint8_t a, std::uint8_t b) {
  const auto rows_a = GlyphRows(cell_height_px, a);
  const auto rows_b = GlyphRows(cell_height_px, b);
  return std::equal(rows_a.begin(), rows_a.end(), rows_b.begin(), rows_b.end());
}

// A blank glyph sets no pixels, so the colour it was drawn in cannot be read back and 0 is
// expected instead.
bool IsBlank(int cell_height_px, std::uint8_t character) {
  const auto rows = GlyphRows(cell_height_px, character);
  return std::all_of(rows.begin(), rows.end(), [](std::uint8_t row) { return row == 0; });
}

// Glyphs the font draws alike (the blanks, say) read as the same one: what counts is that the
// glyph read back draws the very pixels that were drawn.
TEST(CellReader, EveryGlyphInEveryColourReadsBackAsItself) {
  for (const DisplayMode mode : {DisplayMode::kMode12, DisplayMode::kMode13}) {
    VideoState video;
    video.SetMode(mode);
    const ModeGeometry& g = video.geometry();
    // Starts at 1, since a glyph in colour 0 would not differ from the background.
    for (int colour = 1; colour <= g.highest_colour; ++colour) {
      for (int code = 0; code < 256; ++code) {
        // Lays the codes out in reading order, so one screen holds the whole font and is read once
        // per colour. With 80 columns, code 200 lands in row 1 + 200 / 80 = 3, column 1 + 200 % 80
        // = 41.
        const int row = 1 + code / g.columns;
        const int column = 1 + code % g.columns;
        video.DrawGlyphCell(row, column, static_cast<std::uint8_t>(code),
                            static_cast<std::uint8_t>(colour));
      }
      const ScreenCells cells = ReadScreenCells(video);
      for (int code = 0; code < 256; ++code) {
        const ScreenCell& read = cells.at(1 + code / g.columns, 1 + code % g.columns);
        const auto character = static_cast<std::uint8_t>(code);
        // Needs to hold before the character is compared, because an unmatched cell may still name
        // the right glyph as its nearest.
        ASSERT_TRUE(read.matched) << "mode " << static_cast<int>(mode) << " code " << code;
        ASSERT_TRUE(SameGlyph(g.cell_height_px, read.character, character))
            << "mode " << static_cast<int>(mode) << " code " << code << " read "
            << static_cast<int>(read.character);
        ASSERT_EQ(read.colour, IsBlank(g.cell_height_px, character) ? 0 : colour)
            << "mode " << static_cast<int>(mode) << " code " << code;
        ASSERT_EQ(read.cursor, CellCursor::kNone);
      }
    }
  }
}

TEST(CellReader, PrintableCharactersWinOverControlGlyphsThatLookAlike) {
  VideoState video;
  video.SetMode(DisplayMode::kMode12);
  for (int code = 0x20; code < 0x7F; ++code) {
    // The same cell is used for every code, so each drawing has to replace the glyph before it
    // completely.
    video.DrawGlyphCell(1, 1, static_cast<std::uint8_t>(code), 7);
    EXPECT_EQ(ReadScreenCells(video).at(1, 1).character, code == 0x20 ? ' ' : code);
  }
}

// `shape` is what the screen is told to draw and `cursor` what the reader should report. `name`
// becomes part of the test's name, so it must be unique and hold only letters, digits and
// underscores.
struct CursorCase {
  const char* name;
  std::uint8_t glyph;
  std::uint8_t glyph_colour;
  CursorShape shape;
  std::uint8_t cursor_colour;
  CellCursor cursor;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name instead
// of its raw bytes.
void PrintTo(const CursorCase& c, std::ostream* out) {
  *out << c.name;
}

class XorCursor : public ::testing::TestWithParam<CursorCase> {};

TEST_P(XorCursor, ReadsAsTheGlyphBeneathWithACursor) {
  const CursorCase& c = GetParam();
  VideoState video;
  video.SetMode(DisplayMode::kMode12);
  video.DrawGlyphCell(29, 3, c.glyph, c.glyph_colour);
  // Has to follow the glyph, as the cursor is XORed with the pixels already in the cell.
  video.XorInputCursor(29, 3, c.shape, c.cursor_colour);
  const ScreenCell read = ReadScreenCells(video).at(29, 3);
  EXPECT_FALSE(read.matched);
  EXPECT_EQ(read.cursor, c.cursor);
  EXPECT_EQ(read.character, c.glyph);
  EXPECT_EQ(read.colour, c.glyph_colour);
  // Columns 1 and 2 are blank and give the two spaces; the blanks after column 3 are trimmed.
  EXPECT_EQ(ReadScreenCells(video).RowText(29), "  \uFFFD");  // transcripts still flag it
}

// With equal colours the glyph shows as a hole, 2 ^ 2 = 0, in a block of colour 2. With colours 2
// and 15 it shows as 13 on 15, two colours in one cell.
INSTANTIATE_TEST_SUITE_P(
    CellReader, XorCursor,
    ::testing::Values(
        CursorCase{"block_over_letter", 'Q', 2, CursorShape::kBlock, 2, CellCursor::kBlock},
        CursorCase{"block_over_umlaut", 0x84, 15, CursorShape::kBlock, 15, CellCursor::kBlock},
        CursorCase{"block_in_another_colour", 'X', 2, CursorShape::kBlock, 15, CellCursor::kBlock},
        CursorCase{"half_block_over_letter", 'N', 2, CursorShape::kLowerHalf, 2,
                   CellCursor::kLowerHalf},
        CursorCase{"half_block_over_digit", '6', 13, CursorShape::kLowerHalf, 13,
                   CellCursor::kLowerHalf}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

TEST(CellReader, TheCursorOverABlankCellIsABlock) {
  VideoState video;
  video.SetMode(DisplayMode::kMode12);
  video.XorInputCursor(29, 3, CursorShape::kBlock, 2);
  // XOR over colour 0 leaves a solid block in colour 2, exactly what glyph DBh draws, so the cell
  // is matched and its cursor stays kNone.
  EXPECT_EQ(ReadScreenCells(video).at(29, 3), (ScreenCell{0xDB, 2, true}));
}

TEST(CellReader, OtherUnmatchedCellsNameTheNearestGlyph) {
  VideoState video;
  video.SetMode(DisplayMode::kMode12);
  video.DrawGlyphCell(1, 1, 'A', 2);
  // The stray pixel has the letter's own colour, so the cell fails on its shape and not on mixed
  // colours. It lies one pixel away from 'A'.
  video.mode12_pixels()[0] = 2;  // one stray pixel in the corner
  const ScreenCell read = ReadScreenCells(video).at(1, 1);
  EXPECT_FALSE(read.matched);
  EXPECT_EQ(read.character, 'A');
  EXPECT_EQ(read.colour, 2);
}

TEST(ScreenCells, EveryGlyphReadsBackAsItselfInBothModes) {
  for (DisplayMode mode : {DisplayMode::kMode12, DisplayMode::kMode13}) {
    VideoState video;
    video.SetMode(mode);
    const ModeGeometry& g = video.geometry();
    for (int code = 0x20; code < 256; ++code) {
      const int cell = code - 0x20;
      const int row = 1 + cell / g.columns;
      const int column = 1 + cell % g.columns;
      // Cycles through 1 to the highest colour and never gives 0: with a highest colour of 15,
      // code 65 gets 1 + 65 % 15 = 6.
      const auto colour = static_cast<std::uint8_t>(1 + code % g.highest_colour);
      video.DrawGlyphCell(row, column, static_cast<std::uint8_t>(code), colour);
      const ScreenCell read = ReadScreenCells(video).at(row, column);
      // FFh has the same empty pattern as the space, which entered the index first.
      if (code == 0x20 || code == 0xFF) {
        EXPECT_EQ(read.character, ' ') << code;  // blank glyphs read as a space
      } else {
        EXPECT_EQ(read, (ScreenCell{static_cast<std::uint8_t>(code), colour, true})) << code;
      }
    }
  }
}

}  // namespace
}  // namespace vurnu::testing
