// SPDX-License-Identifier: GPL-2.0-or-later
// The terminal's picture of the machine's screen, and the bytes that update it.
#include "frontend/terminal/terminal_frame.h"

#include <gtest/gtest.h>

#include "frontend/terminal/frame_painter.h"
#include "machine/video_state.h"

namespace vurnu::frontend {
namespace {

using machine::DisplayMode;
using machine::VideoState;

// These tests check how ComposeFrame turns a VideoState into a grid of terminal cells, and how
// PaintFrame turns the difference between two such frames into escape sequences. Mode12With
// supplies the screens: it sets the mode first, then draws glyphs at rows and columns counted from
// 1. Frame cells are read with at(row, column) counted from 0, so on an 80 by 30 terminal the
// glyph at 1, 1 is found at(0, 0). The helpers for scrolling, picture size, colour parameters and
// character set are called directly, and no state passes between tests.
VideoState Mode12With(std::initializer_list<std::tuple<int, int, char, int>> glyphs) {
  VideoState video;
  video.SetMode(DisplayMode::kMode12);
  for (const auto& [row, column, character, colour] : glyphs) {
    video.DrawGlyphCell(row, column, static_cast<std::uint8_t>(character),
                        static_cast<std::uint8_t>(colour));
  }
  return video;
}

TEST(TerminalFrame, Mode12IsCentredWithTheDacColours) {
  VideoState video = Mode12With({{1, 1, 'T', 2}});
  video.DrawGlyphCell(4, 1, 0x84, 13);
  const TerminalFrame frame = ComposeFrame(video, {100, 40}, TerminalCharset::kUtf8);
  // The 80 by 30 grid on a 100 by 40 terminal leaves (40 - 30) / 2 = 5 rows above and (100 - 80) /
  // 2 = 10 columns to the left. Grid row 1, column 1 is therefore at(5, 10), and row 4 is at(8,
  // 10).
  const TerminalCell& t = frame.at(5, 10);
  EXPECT_EQ(t.character, U'T');
  EXPECT_EQ(t.foreground, (Rgb8{0, 170, 0}));
  EXPECT_EQ(t.background, (Rgb8{0, 0, 0}));
  EXPECT_EQ(frame.at(8, 10).character, U'ä');
  EXPECT_EQ(frame.at(8, 10).foreground, (Rgb8{255, 85, 255}));
  EXPECT_TRUE(frame.at(0, 0).terminal_colours);  // outside the grid
  // This is grid column 2, where nothing is drawn: a blank cell inside the grid still carries the
  // machine's own colours.
  EXPECT_FALSE(frame.at(5, 11).terminal_colours);
}

TEST(TerminalFrame, AsciiLocaleShowsLikenesses) {
  const VideoState video = Mode12With({{1, 1, '\x84', 2}, {1, 2, '\xC4', 2}});
  const TerminalFrame frame = ComposeFrame(video, {80, 30}, TerminalCharset::kAscii);
  EXPECT_EQ(frame.at(0, 0).character, U'a');
  EXPECT_EQ(frame.at(0, 1).character, U'-');
}

TEST(TerminalFrame, TheBlockCursorShowsItsGlyphInverted) {
  VideoState video = Mode12With({{29, 3, 'Q', 2}});
  // The cursor is XORed onto the pixels: colour 2 over the glyph's 2 gives 0, and over the
  // background's 0 gives 2. The Q must still be recognised with its colours swapped.
  video.XorInputCursor(29, 3, machine::CursorShape::kBlock, 2);
  const TerminalFrame frame = ComposeFrame(video, {80, 30}, TerminalCharset::kUtf8);
  EXPECT_EQ(frame.at(28, 2).character, U'Q');
  EXPECT_EQ(frame.at(28, 2).foreground, (Rgb8{0, 0, 0}));
  EXPECT_EQ(frame.at(28, 2).background, (Rgb8{0, 170, 0}));
}

TEST(TerminalFrame, TheCursorOverABlankCellShowsAsItsGlyph) {
  VideoState video = Mode12With({{29, 1, '?', 2}});
  video.XorInputCursor(29, 3, machine::CursorShape::kLowerHalf, 2);
  const TerminalFrame frame = ComposeFrame(video, {80, 30}, TerminalCharset::kUtf8);
  // The cursor stands at column 3, away from the '?' in column 1, so its own pixels are all the
  // cell holds. They must come out as the lower half block, not as an underlined space.
  EXPECT_EQ(frame.at(28, 2).character, U'\u2584');
  EXPECT_EQ(frame.at(28, 2).foreground, (Rgb8{0, 170, 0}));
  EXPECT_FALSE(frame.at(28, 2).underline);
}

TEST(TerminalFrame, ASmallTerminalKeepsTheLatestTextInView) {
  std::vector<bool> rows(30, false);
  for (int row = 0; row < 12; ++row) rows[static_cast<std::size_t>(row)] = true;
  EXPECT_EQ(FirstGridRowShown(rows, 24), 1);  // it all fits
  // Entry 0 is grid row 1, so the text now fills rows 1 to 28. With row 29 as the last one shown,
  // 24 rows start at 29 - 24 + 1 = 6.
  for (int row = 0; row < 28; ++row) rows[static_cast<std::size_t>(row)] = true;
  EXPECT_EQ(FirstGridRowShown(rows, 24), 6);  // rows 6 to 29: the text and the input row
  EXPECT_EQ(FirstGridRowShown(rows, 30), 1);
}

TEST(TerminalFrame, ThePictureFitsAt4To3InHalfBlocks) {
  // A cell shows two pixels, one above the other. 100 columns at 4:3 need 75 pixels of height, 37
  // whole cells; 24 rows are 48 pixels high and so 64 wide.
  EXPECT_EQ(PictureCells({100, 40}), (TerminalSize{100, 37}));
  EXPECT_EQ(PictureCells({80, 24}), (TerminalSize{64, 24}));
  VideoState video;
  video.SetMode(DisplayMode::kMode13);
  for (int x = 0; x < 320 * 4; ++x) video.segment_a000()[x] = 4;  // the top 4 rows red
  const TerminalFrame frame = ComposeFrame(video, {80, 24}, TerminalCharset::kUtf8);
  // The 64 columns are centred in 80, which leaves 8 on the left. 200 screen lines over 48 half
  // cells is about 4.2 lines each, so the four red lines fill the upper half only.
  const TerminalCell& corner = frame.at(0, 8);
  EXPECT_EQ(corner.character, U'\u2580');
  EXPECT_EQ(corner.foreground, (Rgb8{170, 0, 0}));
  EXPECT_EQ(corner.background, (Rgb8{0, 0, 0}));
}

TEST(TerminalFrame, TheTextModeIsNoFrame) {
  const TerminalFrame frame = ComposeFrame(VideoState{}, {80, 24}, TerminalCharset::kUtf8);
  EXPECT_EQ(frame.size, (TerminalSize{0, 0}));
}

TEST(FramePainter, RepaintsOnlyTheCellsThatChanged) {
  const VideoState before = Mode12With({{1, 1, 'A', 2}, {1, 2, 'B', 2}});
  const VideoState after = Mode12With({{1, 1, 'A', 2}, {1, 2, 'C', 2}});
  const TerminalFrame old_frame = ComposeFrame(before, {80, 30}, TerminalCharset::kUtf8);
  const TerminalFrame new_frame = ComposeFrame(after, {80, 30}, TerminalCharset::kUtf8);
  // The unchanged A sends nothing. The cursor goes straight to row 1, column 2, counted from 1,
  // and the colours follow a reset (0), so they don't depend on what was set before.
  EXPECT_EQ(PaintFrame(&old_frame, new_frame, ColourDepth::k16), "\x1B[1;2H\x1B[0;32;40mC");
  EXPECT_EQ(PaintFrame(&new_frame, new_frame, ColourDepth::k16), "");
  EXPECT_EQ(PaintFrame(&old_frame, new_frame, ColourDepth::kTrueColour),
            "\x1B[1;2H\x1B[0;38;2;0;170;0;48;2;0;0;0mC");
}

TEST(TerminalColours, SgrParametersForEachDepth) {
  EXPECT_EQ(SgrColour({255, 85, 255}, ColourDepth::k16, false), "95");
  EXPECT_EQ(SgrColour({170, 85, 0}, ColourDepth::k16, true), "43");
  // The 256-colour cube starts at 16 and has 6 x 6 x 6 = 216 entries, so black is 16 and white is
  // 16 + 215 = 231.
  EXPECT_EQ(SgrColour({0, 0, 0}, ColourDepth::k256, false), "38;5;16");
  EXPECT_EQ(SgrColour({255, 255, 255}, ColourDepth::k256, true), "48;5;231");
  EXPECT_EQ(SgrColour({1, 2, 3}, ColourDepth::kTrueColour, true), "48;2;1;2;3");
}

TEST(TerminalCharsetTest, TheFirstLocaleVariableSetDecides) {
  EXPECT_EQ(CharsetFrom(nullptr, nullptr, "fi_FI.UTF-8"), TerminalCharset::kUtf8);
  // The first argument outranks a UTF-8 name in the third; a null one passes the choice on to the
  // next.
  EXPECT_EQ(CharsetFrom("C", nullptr, "fi_FI.UTF-8"), TerminalCharset::kAscii);
  EXPECT_EQ(CharsetFrom("", "en_US.utf8", nullptr), TerminalCharset::kUtf8);
  EXPECT_EQ(CharsetFrom(nullptr, nullptr, nullptr), TerminalCharset::kAscii);
}

}  // namespace
}  // namespace vurnu::frontend
