// SPDX-License-Identifier: GPL-2.0-or-later
#include "console/display.h"

#include <gtest/gtest.h>

#include "console/program_stop.h"
#include "machine/machine.h"
#include "support/fake_streams.h"
#include "support/screen_cells.h"

namespace vurnu::console {
namespace {

class DisplayTest : public ::testing::Test {
 protected:
  DisplayTest()
      : machine_(machine::ClockKind::kVirtual, streams_), display_(machine_.screen(), events_) {
    display_.SetDisplayMode(12);
  }
  vurnu::testing::ScreenCells Cells() {
    return vurnu::testing::ReadScreenCells(machine_.screen().video());
  }

  testing::FakeStreams streams_;
  machine::Machine machine_;
  ConsoleEvents events_;
  Display display_;
};

// Fails when the action returns normally, and also when the stop has another kind or number. An
// exception of another type is not caught here and fails the test through GoogleTest.
void ExpectStop(std::uint16_t number, const std::function<void()>& action) {
  try {
    action();
    ADD_FAILURE() << "no stop";
  } catch (const ProgramStop& stop) {
    EXPECT_EQ(stop.kind, StopKind::kFatal);
    EXPECT_EQ(stop.error_number, number);
  }
}

TEST_F(DisplayTest, EmptyLineMovesDownOneRowAndDrawsNothing) {
  display_.set_cursor({5, 1});
  display_.PrintLine("");
  EXPECT_EQ(display_.cursor(), (TextCursor{6, 1}));
  EXPECT_EQ(Cells().RowText(5), "");
}

TEST_F(DisplayTest, TwentyNineLinesScrollOnceAndKeepTheLastRowBlack) {
  for (int i = 1; i <= 29; ++i) display_.PrintLine("line " + std::to_string(i));
  const vurnu::testing::ScreenCells cells = Cells();
  EXPECT_EQ(cells.RowText(1), "line 2");
  EXPECT_EQ(cells.RowText(28), "line 29");
  EXPECT_EQ(cells.RowText(29), "");
  EXPECT_EQ(display_.cursor(), (TextCursor{29, 1}));
  for (int x = 0; x < 640; ++x) {
    // Rows are 16 pixels high, so row 30 starts at 29 * 16 = 464. Checking pixels also catches
    // marks that would not read back as a character.
    for (int y = 464; y < 480; ++y) ASSERT_EQ(machine_.screen().video().PixelAt(x, y), 0);
  }
}

TEST_F(DisplayTest, LineLengthsAndTheFitRule) {
  struct Case {
    int start_column;
    std::size_t length;
    TextCursor first_glyph;
    TextCursor after;
  };
  // The last column needed is start + length - 1: 70 + 11 - 1 = 80 fits, 70 + 20 - 1 = 89 does
  // not. From column 1 an overlong text gets no new line first, it just wraps.
  const Case cases[] = {
      {1, 80, {1, 1}, {2, 1}},    // a full row, then exactly one new line
      {1, 81, {1, 1}, {3, 1}},    // the 81st glyph wraps to the next row
      {70, 20, {2, 1}, {3, 1}},   // does not fit: a new line first
      {70, 11, {1, 70}, {2, 1}},  // fits exactly
  };
  for (const Case& c : cases) {
    display_.ClearScreen();
    display_.set_cursor({1, c.start_column});
    display_.PrintLine(std::string(c.length, 'x'));
    const vurnu::testing::ScreenCells cells = Cells();
    EXPECT_EQ(cells.at(c.first_glyph.row, c.first_glyph.column).character, 'x') << c.length;
    // A blank to the left proves that the text starts exactly here; column 1 has no cell to its
    // left.
    if (c.first_glyph.column > 1) {
      EXPECT_EQ(cells.at(c.first_glyph.row, c.first_glyph.column - 1).character, ' ');
    }
    EXPECT_EQ(display_.cursor(), c.after) << c.length;
  }
}

TEST_F(DisplayTest, ColoursAreCheckedAgainstTheMode) {
  display_.SetTextColour(15);
  EXPECT_EQ(display_.text_colour(), 15);
  ExpectStop(kIllegalFunctionCall, [&] { display_.SetTextColour(16); });
  ExpectStop(kIllegalFunctionCall, [&] { display_.SetTextColour(-1); });
  // A refused colour leaves the earlier one in force.
  EXPECT_EQ(display_.text_colour(), 15);
  // The limit follows the mode: 15 is the highest colour in mode 12, 255 in mode 13.
  display_.SetDisplayMode(13);
  display_.SetTextColour(255);
  EXPECT_EQ(display_.text_colour(), 255);
  ExpectStop(kIllegalFunctionCall, [&] { display_.SetTextColour(256); });
  ExpectStop(kIllegalFunctionCall, [&] { display_.SetDisplayMode(7); });
  EXPECT_EQ(display_.mode(), machine::DisplayMode::kMode13);
}

TEST_F(DisplayTest, SwitchingToTheSameModeTouchesNothing) {
  display_.SetTextColour(3);
  display_.PrintLine("kept");
  // The fixture has already set mode 12, so text, cursor and colour must all survive.
  display_.SetDisplayMode(12);
  EXPECT_EQ(Cells().RowText(1), "kept");
  EXPECT_EQ(display_.cursor(), (TextCursor{2, 1}));
  EXPECT_EQ(display_.text_colour(), 3);
}

TEST_F(DisplayTest, ModeSwitchResetsCursorColourAndPalette) {
  // The detour through mode 13 is needed, since asking for the current mode resets nothing.
  display_.SetDisplayMode(13);
  machine_.screen().Update([](machine::VideoState& video) {
    video.WriteDacIndexPort(0);
    // Three components for each of 16 entries make 48 writes, which spoil all the entries compared
    // below.
    for (int i = 0; i < 48; ++i) video.WriteDacDataPort(33);
  });
  display_.SetDisplayMode(12);
  EXPECT_EQ(display_.cursor(), (TextCursor{1, 1}));
  EXPECT_EQ(display_.text_colour(), 15);
  for (int i = 0; i < 16; ++i) {
    EXPECT_EQ(machine_.screen().video().dac()[i], machine::Standard16ColourTable()[i]) << i;
  }
}

TEST_F(DisplayTest, FinnishLettersAreTheirGlyphsInTheTextColour) {
  display_.SetTextColour(2);
  // The bytes are code page 437, while RowText gives UTF-8.
  display_.PrintLine("\x84\x94\x8E");
  const vurnu::testing::ScreenCells cells = Cells();
  EXPECT_EQ(cells.RowText(1), "äöÄ");
  EXPECT_EQ(cells.at(1, 1).colour, 2);
}

TEST_F(DisplayTest, ClearScreenKeepsTheColourAndHomesTheCursor) {
  display_.SetTextColour(4);
  display_.PrintLine("gone");
  display_.ClearScreen();
  EXPECT_EQ(Cells().RowText(1), "");
  EXPECT_EQ(display_.cursor(), (TextCursor{1, 1}));
  EXPECT_EQ(display_.text_colour(), 4);
}

}  // namespace
}  // namespace vurnu::console
