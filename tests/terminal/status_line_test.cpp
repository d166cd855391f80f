// The front-end's own line below the game's screen in the terminal.
#include "frontend/terminal/status_line.h"

#include <gtest/gtest.h>

namespace vurnu::frontend {
namespace {

using machine::DisplayMode;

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

TEST(StatusLineTest, TakesTheLastRowCutAtTheWidth) {
  EXPECT_EQ(SizeAboveStatusLine({70, 24}), (TerminalSize{70, 23}));
  EXPECT_EQ(SizeAboveStatusLine({70, 1}), (TerminalSize{70, 1}));  // no room for one

  machine::VideoState video;
  video.SetMode(DisplayMode::kMode12);
  video.DrawGlyphCell(29, 1, 'X', 2);  // the line input's row: still in view above the note
  TerminalFrame frame = ComposeFrame(video, SizeAboveStatusLine({10, 5}), TerminalCharset::kUtf8);
  AppendStatusLine(frame, "Enlarge \u00e4 terminal", TerminalCharset::kUtf8);
  ASSERT_EQ(frame.size, (TerminalSize{10, 5}));
  ASSERT_EQ(frame.cells.size(), 50u);
  std::u32string last_row;
  for (int column = 0; column < 10; ++column) last_row += frame.at(4, column).character;
  EXPECT_EQ(last_row, U"Enlarge \u00e4 ");
  EXPECT_FALSE(frame.at(4, 9).terminal_colours);  // the whole row in the line's own colours
  EXPECT_EQ(frame.at(4, 0).background, (Rgb8{170, 170, 170}));
  // Rows 27 to 30 above the note: the text and the row below it, where the cursor stands.
  EXPECT_EQ(frame.at(2, 0).character, U'X');
}

TEST(StatusLineTest, AnAsciiTerminalGetsNoOtherCharacters) {
  TerminalFrame frame{{4, 0}, {}};
  AppendStatusLine(frame, "a\u00e4b", TerminalCharset::kAscii);
  EXPECT_EQ(frame.at(0, 0).character, U'a');
  EXPECT_EQ(frame.at(0, 1).character, U'?');
  EXPECT_EQ(frame.at(0, 2).character, U'b');
  EXPECT_EQ(frame.at(0, 3).character, U' ');
}

}  // namespace
}  // namespace vurnu::frontend
