// SPDX-License-Identifier: GPL-2.0-or-later
#include "console/console_output.h"

#include <gtest/gtest.h>

#include <string>

#include "console_rig.h"

namespace vurnu::console {
namespace {

using testing::ConsoleRig;

class ConsoleOutputTest : public ::testing::Test {
 protected:
  ConsoleOutputTest() { rig_.display.SetDisplayMode(12); }

  void Write(std::string_view bytes) {
    ConsoleOutput console(rig_.machine.streams(), rig_.display, [this] { ++rig_.bells; });
    console.Write(bytes);
  }

  ConsoleRig rig_;
};

TEST_F(ConsoleOutputTest, ContinuesAtTheCursorInColour15) {
  rig_.display.SetTextColour(4);
  rig_.display.PrintLine("abc");
  // PrintLine has moved on to row 2. Going back to the cell behind the c puts the d in column 4,
  // so columns 3 and 4 show the old and the new colour side by side.
  rig_.display.set_cursor({1, 4});
  Write("de\r\nf");
  EXPECT_EQ(rig_.Row(1), "abcde");
  EXPECT_EQ(rig_.Row(2), "f");
  EXPECT_EQ(rig_.Screen().at(1, 3).colour, 4);
  EXPECT_EQ(rig_.Screen().at(1, 4).colour, 15);
  EXPECT_EQ(rig_.display.cursor(), (TextCursor{2, 2}));
}

TEST_F(ConsoleOutputTest, CarriageReturnAloneGoesBackToColumn1) {
  Write("abc\rX");
  EXPECT_EQ(rig_.Row(1), "Xbc");
}

TEST_F(ConsoleOutputTest, ALineFeedOnTheLastRowScrollsTheWholeScreen) {
  rig_.display.PrintLine("first");
  rig_.display.PrintLine("second");
  // Row 30 lies below the rows PrintLine uses. The line feed there moves everything up one row:
  // "second" from 2 to 1 and the A from 30 to 29.
  rig_.display.set_cursor({30, 1});
  Write("A\r\nB");
  EXPECT_EQ(rig_.Row(1), "second");
  EXPECT_EQ(rig_.Row(29), "A");
  EXPECT_EQ(rig_.Row(30), "B");
  EXPECT_EQ(rig_.display.cursor(), (TextCursor{30, 2}));
}

TEST_F(ConsoleOutputTest, AFullRowWrapsOnlyWhenAnotherGlyphFollows) {
  const std::string full_row(80, 'x');
  // The 80th glyph leaves the wrap pending, so CR LF leads to row 2 and not to row 3.
  Write(full_row + "\r\nnext");
  EXPECT_EQ(rig_.Row(2), "next");
  Write("\r\n" + full_row + "y");
  EXPECT_EQ(rig_.Row(3), full_row);
  EXPECT_EQ(rig_.Row(4), "y");
}

TEST_F(ConsoleOutputTest, BelRingsTheBellAndDrawsNothing) {
  Write("a\ab");
  EXPECT_EQ(rig_.bells, 1);
  EXPECT_EQ(rig_.Row(1), "ab");
}

TEST_F(ConsoleOutputTest, RedirectedOutputTakesTheTextInsteadOfTheScreen) {
  rig_.streams.set_output_redirected(true);
  Write("abc\r\n\a");
  EXPECT_EQ(rig_.streams.output(), "abc\r\n\a");
  EXPECT_EQ(rig_.Row(1), "");
  EXPECT_EQ(rig_.bells, 0);
  EXPECT_EQ(rig_.recorder.console_text, "abc\r\n\a");
}

TEST(ConsoleOutputTextModeTest, DrawsNothingButTheTranscriptSeesTheText) {
  ConsoleRig rig;
  ConsoleOutput console(rig.machine.streams(), rig.display, {});
  console.Write("\r\nabc");
  EXPECT_EQ(rig.recorder.console_text, "\r\nabc");
  EXPECT_EQ(rig.streams.output(), "");
  EXPECT_EQ(rig.machine.screen().video().mode(), machine::DisplayMode::kText);
}

}  // namespace
}  // namespace vurnu::console
