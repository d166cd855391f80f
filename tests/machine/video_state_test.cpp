// SPDX-License-Identifier: GPL-2.0-or-later
#include "machine/video_state.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "machine/screen_cells.h"

namespace vurnu::machine {
namespace {

TEST(VideoState, ModeSwitchClearsMemoryAndLoadsThePalette) {
  VideoState video;
  video.SetMode(DisplayMode::kMode13);
  EXPECT_EQ(video.dac(), VgaDefault256ColourTable());
  video.segment_a000()[100] = 7;
  video.WriteDacIndexPort(0);
  for (int i = 0; i < 48; ++i) video.WriteDacDataPort(63);  // the picture rewrites 0-15
  video.SetMode(DisplayMode::kMode12);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(video.dac()[i], Standard16ColourTable()[i]) << i;
  EXPECT_EQ(video.dac()[16], (Rgb6{0, 0, 0}));
  for (int i = 0; i < 16; ++i) EXPECT_EQ(video.attribute_registers()[i], i);
  EXPECT_EQ(video.segment_a000()[100], 0);
}

TEST(VideoState, DacPortsKeepTheLowSixBitsAndAdvanceAfterBlue) {
  VideoState video;
  video.SetMode(DisplayMode::kMode13);
  video.WriteDacIndexPort(255);
  for (const std::uint8_t value : std::to_array<std::uint8_t>({64, 127, 0xFF, 1, 2, 3}))
    video.WriteDacDataPort(value);
  EXPECT_EQ(video.dac()[255], (Rgb6{0, 63, 63}));
  EXPECT_EQ(video.dac()[0], (Rgb6{1, 2, 3}));  // the index wraps round
}

TEST(VideoState, GlyphCellsPaintTheWholeCellAndXorTwiceRestores) {
  VideoState video;
  video.SetMode(DisplayMode::kMode12);
  video.DrawGlyphCell(3, 5, 'A', 2);
  const VideoState drawn = video;
  ScreenCells cells = ReadScreenCells(video);
  EXPECT_EQ(cells.at(3, 5), (ScreenCell{'A', 2, true}));
  video.XorGlyphCell(3, 5, 0xDB, 2);
  cells = ReadScreenCells(video);
  EXPECT_FALSE(cells.at(3, 5).matched == true && cells.at(3, 5).character == 'A');
  video.XorGlyphCell(3, 5, 0xDB, 2);
  EXPECT_EQ(video.mode12_pixels(), drawn.mode12_pixels());
  video.DrawGlyphCell(3, 5, ' ', 4);  // a blank glyph wipes the cell
  EXPECT_EQ(ReadScreenCells(video).at(3, 5), (ScreenCell{' ', 0, true}));
}

TEST(VideoState, ScrollMovesRowsUpAndBlanksTheBottomRow) {
  VideoState video;
  video.SetMode(DisplayMode::kMode12);
  video.DrawGlyphCell(2, 1, 'x', 3);
  video.DrawGlyphCell(29, 1, 'y', 3);
  video.DrawGlyphCell(30, 1, 'z', 3);
  video.ScrollTextRowsUp(1, 29);
  const ScreenCells cells = ReadScreenCells(video);
  EXPECT_EQ(cells.at(1, 1).character, 'x');
  EXPECT_EQ(cells.at(28, 1).character, 'y');
  EXPECT_EQ(cells.at(29, 1).character, ' ');
  EXPECT_EQ(cells.at(30, 1).character, 'z');  // the last row does not move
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
      const auto colour = static_cast<std::uint8_t>(1 + code % g.highest_colour);
      video.DrawGlyphCell(row, column, static_cast<std::uint8_t>(code), colour);
      const ScreenCell read = ReadScreenCells(video).at(row, column);
      if (code == 0x20 || code == 0xFF) {
        EXPECT_EQ(read.character, ' ') << code;  // blank glyphs read as a space
      } else {
        EXPECT_EQ(read, (ScreenCell{static_cast<std::uint8_t>(code), colour, true})) << code;
      }
    }
  }
}

}  // namespace
}  // namespace vurnu::machine
