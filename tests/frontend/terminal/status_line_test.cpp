// SPDX-License-Identifier: GPL-2.0-or-later
// The front-end's own line on the game's screen in the terminal.
#include "frontend/terminal/status_line.h"

#include <gtest/gtest.h>

namespace vurnu::frontend {
namespace {

using machine::DisplayMode;

std::u32string RowText(const TerminalFrame& frame, int row) {
  std::u32string text;
  for (int column = 0; column < frame.size.columns; ++column) {
    text += frame.at(row, column).character;
  }
  return text;
}

machine::VideoState Mode12WithTextOnRow(int row) {
  machine::VideoState video;
  video.SetMode(DisplayMode::kMode12);
  video.DrawGlyphCell(row, 1, 'X', 2);
  return video;
}

TEST(TooSmallNoteTest, OnlyATextScreenThatDoesNotFitGetsIt) {
  EXPECT_EQ(TooSmallNote(DisplayMode::kMode12, {80, 30}), std::nullopt);
  EXPECT_EQ(TooSmallNote(DisplayMode::kMode12, {200, 60}), std::nullopt);
  EXPECT_EQ(TooSmallNote(DisplayMode::kMode12, {79, 40}),
            "Enlarge the terminal to 80x30 to see the whole screen (now 79x40)");
  EXPECT_EQ(TooSmallNote(DisplayMode::kMode12, {100, 24}),
            "Enlarge the terminal to 80x30 to see the whole screen (now 100x24)");
  // The picture is scaled to any terminal; the user's own screen is the user's.
  EXPECT_EQ(TooSmallNote(DisplayMode::kMode13, {20, 10}), std::nullopt);
  EXPECT_EQ(TooSmallNote(DisplayMode::kText, {20, 10}), std::nullopt);
}

TEST(StatusLineTest, BelowAScreenThatFillsTheTerminalHidingNoneOfIt) {
  // The line input's row, 29, and the row below it stay in view above the line.
  const machine::VideoState video = Mode12WithTextOnRow(29);
  const TerminalFrame frame =
      ComposeWithStatusLine(video, {10, 5}, TerminalCharset::kUtf8, "Enlarge \u00e4 terminal");
  ASSERT_EQ(frame.size, (TerminalSize{10, 5}));
  ASSERT_EQ(frame.cells.size(), 50u);
  EXPECT_EQ(RowText(frame, 4), U"Enlarge \u00e4 ");  // cut at the width
  EXPECT_FALSE(frame.at(4, 9).terminal_colours);     // the whole row in the line's colours
  EXPECT_EQ(frame.at(4, 0).background, (Rgb8{170, 170, 170}));
  EXPECT_EQ(frame.at(2, 0).character, U'X');  // rows 27 to 30 above the line
}

TEST(StatusLineTest, OverTheEmptyLastRowTheScreenKeepsItsPlace) {
  const machine::VideoState video = Mode12WithTextOnRow(1);
  const TerminalFrame plain = ComposeFrame(video, {100, 40}, TerminalCharset::kUtf8);
  const TerminalFrame with_line =
      ComposeWithStatusLine(video, {100, 40}, TerminalCharset::kUtf8, "w");
  for (int row = 0; row < 39; ++row) EXPECT_EQ(RowText(with_line, row), RowText(plain, row));
  EXPECT_EQ(with_line.at(39, 0).character, U'w');
}

TEST(StatusLineTest, AnAsciiTerminalGetsNoOtherCharacters) {
  const machine::VideoState video = Mode12WithTextOnRow(1);
  const TerminalFrame frame =
      ComposeWithStatusLine(video, {4, 40}, TerminalCharset::kAscii, "a\u00e4b");
  EXPECT_EQ(RowText(frame, 39), U"a?b ");
}

}  // namespace
}  // namespace vurnu::frontend
