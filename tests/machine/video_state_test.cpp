// SPDX-License-Identifier: GPL-2.0-or-later
#include "machine/video_state.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "support/screen_cells.h"

namespace vurnu::machine {
namespace {

using vurnu::testing::ReadScreenCells;
using vurnu::testing::ScreenCell;
using vurnu::testing::ScreenCells;

// Dirties the memory and the palette in one mode, then switches to the other and expects neither
// to survive.
TEST(VideoState, ModeSwitchClearsMemoryAndLoadsThePalette) {
  VideoState video;
  video.SetMode(DisplayMode::kMode13);
  EXPECT_EQ(video.dac(), VgaDefault256ColourTable());
  video.segment_a000()[100] = 7;
  video.WriteDacIndexPort(0);
  // 48 writes are sixteen colours of three components. The index is set just once because it moves
  // on by itself after each blue.
  for (int i = 0; i < 48; ++i) video.WriteDacDataPort(63);  // the picture rewrites 0-15
  video.SetMode(DisplayMode::kMode12);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(video.dac()[i], Standard16ColourTable()[i]) << i;
  EXPECT_EQ(video.dac()[16], (Rgb6{0, 0, 0}));
  // Each attribute register holds its own number, so pixel value n selects DAC entry n.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(video.attribute_registers()[i], i);
  EXPECT_EQ(video.segment_a000()[100], 0);
}

TEST(VideoState, DacPortsKeepTheLowSixBitsAndAdvanceAfterBlue) {
  VideoState video;
  video.SetMode(DisplayMode::kMode13);
  video.WriteDacIndexPort(255);
  // Six bytes make two colours. 64 has none of the low six bits and becomes 0, while 127 and FFh
  // both become 63; this first colour goes to entry 255 and the second to entry 0.
  for (const std::uint8_t value : std::to_array<std::uint8_t>({64, 127, 0xFF, 1, 2, 3}))
    video.WriteDacDataPort(value);
  EXPECT_EQ(video.dac()[255], (Rgb6{0, 63, 63}));
  EXPECT_EQ(video.dac()[0], (Rgb6{1, 2, 3}));  // the index wraps round
}

TEST(VideoState, GlyphCellsPaintTheWholeCellAndTheCursorTwiceRestores) {
  VideoState video;
  video.SetMode(DisplayMode::kMode12);
  video.DrawGlyphCell(3, 5, 'A', 2);
  // A full copy, to compare all pixels after the cursor has been drawn twice: a second XOR with
  // the same shape and colour must undo the first exactly.
  const VideoState drawn = video;
  ScreenCells cells = ReadScreenCells(video);
  EXPECT_EQ(cells.at(3, 5), (ScreenCell{'A', 2, true}));
  video.XorInputCursor(3, 5, CursorShape::kBlock, 2);
  cells = ReadScreenCells(video);
  // Passes for whatever the reader makes of the covered cell, as long as it is no longer a clean
  // 'A'.
  EXPECT_FALSE(cells.at(3, 5).matched == true && cells.at(3, 5).character == 'A');
  video.XorInputCursor(3, 5, CursorShape::kBlock, 2);
  EXPECT_EQ(video.mode12_pixels(), drawn.mode12_pixels());
  // The colour given is 4 but 0 is read back, since a blank glyph leaves no pixel in its colour.
  video.DrawGlyphCell(3, 5, ' ', 4);  // a blank glyph wipes the cell
  EXPECT_EQ(ReadScreenCells(video).at(3, 5), (ScreenCell{' ', 0, true}));
}

TEST(VideoState, ScrollMovesRowsUpAndBlanksTheBottomRow) {
  VideoState video;
  video.SetMode(DisplayMode::kMode12);
  video.DrawGlyphCell(2, 1, 'x', 3);
  video.DrawGlyphCell(29, 1, 'y', 3);
  video.DrawGlyphCell(30, 1, 'z', 3);
  // Rows 1 to 29 take part: row 2 lands on 1, row 29 on 28, and row 29 is left blank.
  video.ScrollTextRowsUp(1, 29);
  const ScreenCells cells = ReadScreenCells(video);
  EXPECT_EQ(cells.at(1, 1).character, 'x');
  EXPECT_EQ(cells.at(28, 1).character, 'y');
  EXPECT_EQ(cells.at(29, 1).character, ' ');
  EXPECT_EQ(cells.at(30, 1).character, 'z');  // the last row does not move
}

// Asks the video state's own record of characters and colours, not the pixels as the tests above
// do. The record must follow drawing, scrolling and clearing just as the picture does.
TEST(VideoState, TheCellsKeepWhatTheGlyphOperationsDrew) {
  VideoState video;
  video.SetMode(DisplayMode::kMode12);
  video.DrawGlyphCell(2, 1, 'x', 3);
  video.DrawGlyphCell(29, 80, 0x84, 13);
  video.DrawGlyphCell(30, 1, 'z', 3);
  EXPECT_EQ(video.cell(2, 1), (TextCell{'x', 3}));
  EXPECT_EQ(video.cell(29, 80), (TextCell{0x84, 13}));
  EXPECT_EQ(video.cell(5, 5), TextCell{});
  video.ScrollTextRowsUp(1, 29);
  EXPECT_EQ(video.cell(1, 1), (TextCell{'x', 3}));
  EXPECT_EQ(video.cell(28, 80), (TextCell{0x84, 13}));
  EXPECT_EQ(video.cell(29, 80), TextCell{});
  EXPECT_EQ(video.cell(30, 1), (TextCell{'z', 3}));  // the last row does not move
  // Unlike the scroll, this range includes row 30, so the 'z' that stayed there goes too.
  video.ClearTextRows(1, 30);
  EXPECT_EQ(video.cell(1, 1), TextCell{});
  EXPECT_EQ(video.cell(30, 1), TextCell{});
}

// The cursor is recorded by the same XOR that draws it, so the record has to change with
// everything that moves or removes its pixels: a second XOR, a scroll, a glyph on its cell, a mode
// switch.
TEST(VideoState, TheInputCursorIsKnownWhileItsPixelsShow) {
  VideoState video;
  video.SetMode(DisplayMode::kMode12);
  video.XorInputCursor(29, 3, CursorShape::kBlock, 2);
  EXPECT_EQ(video.input_cursor(), (InputCursor{29, 3, CursorShape::kBlock, 2}));
  video.XorInputCursor(29, 3, CursorShape::kBlock, 2);  // drawn again: gone
  EXPECT_EQ(video.input_cursor(), std::nullopt);
  video.XorInputCursor(29, 3, CursorShape::kLowerHalf, 2);
  video.ScrollTextRowsUp(1, 29);  // its pixels move up with the row
  EXPECT_EQ(video.input_cursor(), (InputCursor{28, 3, CursorShape::kLowerHalf, 2}));
  video.DrawGlyphCell(28, 3, 'a', 2);  // painted over
  EXPECT_EQ(video.input_cursor(), std::nullopt);
  // Row 1 is the top of the scrolled range, so the next scroll has no row to move the cursor to.
  video.XorInputCursor(1, 1, CursorShape::kBlock, 2);
  video.ScrollTextRowsUp(1, 29);  // scrolled away
  EXPECT_EQ(video.input_cursor(), std::nullopt);
  video.XorInputCursor(5, 1, CursorShape::kBlock, 2);
  video.SetMode(DisplayMode::kMode13);
  EXPECT_EQ(video.input_cursor(), std::nullopt);
}

}  // namespace
}  // namespace vurnu::machine
