// SPDX-License-Identifier: GPL-2.0-or-later
#include "console/line_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console_rig.h"
#include "machine/pc_keyboard.h"

namespace vurnu::console {
namespace {

using testing::ConsoleRig;
using testing::StopOf;

// A key script typing `count` copies of `c`, a burst at a time the keyboard buffer can hold.
std::string Repeated(char c, int count) {
  // Each pass adds at most 15 characters and a line end: 80 gives five bursts of 15 and one of 5,
  // and 255 gives 17 full ones. The script ends with a line end, so whatever a test appends starts
  // a burst of its own.
  std::string script;
  for (int typed = 0; typed < count; typed += 15) {
    script.append(static_cast<std::size_t>(std::min(15, count - typed)), c);
    script.push_back('\n');
  }
  return script;
}

class LineInputRig : public ConsoleRig {
 public:
  explicit LineInputRig(vurnu::testing::FakeStreams fake_streams = {})
      : ConsoleRig(std::move(fake_streams)) {
    display.SetDisplayMode(12);
  }
  std::string Read() { return input.ReadLine(""); }

  LineInput input{machine, machine.streams(), display, [this] { ++bells; }};
};

// The value holds the bytes ReadLine returns, in code page 437, while the rows are UTF-8 as
// RowText gives them. That is why ä is \x84 in one and a plain letter in the other.
struct LineCase {
  std::string name;
  std::string script;
  std::string value;
  std::vector<std::string> rows;  // from row 1 down; the row after them is empty
  int bells = 0;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the raw
// bytes of the struct.
void PrintTo(const LineCase& c, std::ostream* out) {
  *out << c.name;
}

class ReadLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(ReadLineTest, GivesTheValueAndShowsTheLine) {
  const LineCase& c = GetParam();
  LineInputRig rig;
  rig.Script(c.script);
  EXPECT_EQ(rig.Read(), c.value);
  const vurnu::testing::ScreenCells screen = rig.Screen();
  // The vector counts from 0 and screen rows from 1.
  for (std::size_t i = 0; i < c.rows.size(); ++i) {
    EXPECT_EQ(screen.RowText(static_cast<int>(i) + 1), c.rows[i]) << "row " << i + 1;
  }
  // Together with the cursor check this shows that Enter moved down exactly one row and left
  // nothing there. After a refused line the count includes the first try, the blank row, the
  // message and the second try.
  EXPECT_EQ(screen.RowText(static_cast<int>(c.rows.size()) + 1), "");
  EXPECT_EQ(rig.display.cursor(), (TextCursor{static_cast<int>(c.rows.size()) + 1, 1}));
  EXPECT_EQ(rig.bells, c.bells);
}

// The longest line the input takes. Behind the two cells of "? " it spreads over rows of 78, 80,
// 80 and 17 characters.
const std::string k255(255, 'x');

// In the scripts \\r and \\t reach the parser as a backslash and a letter, and a line end closes a
// burst of keys. Tab fills up to the next multiple of 8: after "ab" it adds 6 spaces, at position
// 0 it adds 8. In "abc äöx yz" two word moves left from the end stop at y and then at x, because ä
// and ö count as separators, so Q replaces x. Right at the end types a space, which is why it
// beeps on a full line: that would be character 256.
INSTANTIATE_TEST_SUITE_P(
    KeyScripts, ReadLineTest,
    ::testing::Values(
        LineCase{"Letters", "abc\\r", "abc", {"? abc"}},
        LineCase{"TypedOneKeyAtATime", "a\nb\nc\n\\r", "abc", {"? abc"}},
        LineCase{"CaseIsKept", "AbC\\r", "AbC", {"? AbC"}},
        LineCase{"SpacesAroundAreDropped", "  abc  \\r", "abc", {"?   abc"}},
        LineCase{"QuotesKeepInnerSpaces", "\"  a b \"\\r", "  a b ", {"? \"  a b \""}},
        LineCase{"AnUnclosedQuoteRunsToTheEnd", " \"a,b \\r", "a,b ", {"?  \"a,b"}},
        LineCase{"SpacesAfterAClosingQuote", "\"ab\"  \\r", "ab", {"? \"ab\""}},
        LineCase{"CommaIsRefused", "ab,c\\r\nx\\r", "x", {"? ab,c", "", "Redo from start", "? x"}},
        LineCase{"TextAfterAClosingQuoteIsRefused",
                 "\"ab\"c\\r\nx\\r",
                 "x",
                 {"? \"ab\"c", "", "Redo from start", "? x"}},
        LineCase{"EmptyLine", "\\r", "", {"?"}}, LineCase{"OnlySpaces", "   \\r", "", {"?"}},
        LineCase{"RightAtTheEndTypesASpace", "ab{Right}c\\r", "ab c", {"? ab c"}},
        LineCase{"RightInsideMoves", "abc{Home}{Right}X\\r", "aXc", {"? aXc"}},
        LineCase{"BackspaceDeletesLeft", "abc\\bd\\r", "abd", {"? abd"}},
        LineCase{"BackspaceAtPosition0DeletesTheFirst", "abc{Home}\\b\\r", "bc", {"? bc"}},
        LineCase{"DelDeletesUnderTheCursor", "abc{Left}{Left}{Del}\\r", "ac", {"? ac"}},
        LineCase{"DelAtTheEndDoesNothing", "abc{Del}\\r", "abc", {"? abc"}},
        LineCase{"LeftAtPosition0DoesNothing", "{Left}ab\\r", "ab", {"? ab"}},
        LineCase{"OverwriteIsTheStartingMode", "abc{Home}XY\\r", "XYc", {"? XYc"}},
        LineCase{"InsInserts", "abc{Home}{Ins}XY\\r", "XYabc", {"? XYabc"}},
        LineCase{"InsTwiceOverwritesAgain", "abc{Home}{Ins}{Ins}X\\r", "Xbc", {"? Xbc"}},
        LineCase{"CtrlRTogglesInsert", "abc{Home}{Ctrl-R}X\\r", "Xabc", {"? Xabc"}},
        LineCase{"TabToTheNextMultipleOf8", "ab\\tc\\r", "ab      c", {"? ab      c"}},
        LineCase{"TabOnAMultipleOf8GivesEight", "\\tc\\r", "c", {"? " + std::string(8, ' ') + "c"}},
        LineCase{
            "TabOverwrites", "abcdefghij{Home}\\t\\r", "ij", {"? " + std::string(8, ' ') + "ij"}},
        LineCase{"EndAndHome", "bc{Home}a{End}d\\r", "acd", {"? acd"}},
        LineCase{
            "CtrlEndErasesToTheEnd", "abcdef{Left}{Left}{Left}{Ctrl-End}\\r", "abc", {"? abc"}},
        LineCase{"EscErasesTheLine", "abcdef\\exy\\r", "xy", {"? xy"}},
        LineCase{"CtrlUErasesTheLine", "abcdef{Ctrl-U}x\\r", "x", {"? x"}},
        LineCase{"WordLeftTreatsUmlautsAsSeparators",
                 "abc äöx yz{Ctrl-Left}{Ctrl-Left}Q\\r",
                 "abc \x84\x94Q yz",
                 {"? abc äöQ yz"}},
        LineCase{"WordRightTreatsUmlautsAsSeparators",
                 "abc äöx yz{Home}{Ctrl-Right}{Ctrl-Right}Q\\r",
                 "abc \x84\x94x Qz",
                 {"? abc äöx Qz"}},
        LineCase{
            "CtrlBAndCtrlFMoveByWords", "ab cd{Ctrl-B}{Ctrl-B}{Ctrl-F}X\\r", "ab Xd", {"? ab Xd"}},
        LineCase{"ControlCharactersAreTypedAsGlyphs", "{Ctrl-A}\\r", "\x01", {"? ☺"}},
        LineCase{"FunctionKeysDoNothing", "a{F1}{F12}{Ctrl-J}{Ctrl-T}b\\r", "ab", {"? ab"}},
        LineCase{"KeysWithoutAFunctionBeep",
                 "a{Up}{Down}{PgUp}{PgDn}{Alt-X}{Ctrl-G}{Ctrl-L}{Ctrl-Home}{Shift-Tab}b\\r",
                 "ab",
                 {"? ab"},
                 9},
        LineCase{"TabInsertsInInsertMode",
                 "abc{Home}{Right}{Ins}\\tX\\r",
                 "a" + std::string(7, ' ') + "Xbc",
                 {"? a" + std::string(7, ' ') + "Xbc"}},
        LineCase{"DroppedExtendedKeysDoNothing", "a{scan 8D}b\\r", "ab", {"? ab"}},
        LineCase{"TheLostKeyFDh", "a\\xFDb\\r", "ab", {"? ab"}},
        LineCase{
            "The256thCharacterBeeps",
            Repeated('x', 255) + "y\n\\r",
            k255,
            {"? " + k255.substr(0, 78), k255.substr(0, 80), k255.substr(0, 80), k255.substr(0, 17)},
            1},
        LineCase{"OverwritingAFullLineDoesNotBeep",
                 Repeated('x', 255) + "{Home}zz{End}\\r",
                 "zz" + k255.substr(2),
                 {"? zz" + k255.substr(0, 76), k255.substr(0, 80), k255.substr(0, 80),
                  k255.substr(0, 17)}},
        LineCase{
            "RightOnAFullLineBeeps",
            Repeated('x', 255) + "{Right}\\r",
            k255,
            {"? " + k255.substr(0, 78), k255.substr(0, 80), k255.substr(0, 80), k255.substr(0, 17)},
            1}),
    [](const ::testing::TestParamInfo<LineCase>& case_info) { return case_info.param.name; });

TEST(ReadLineBeepTest, TheBeepIsABellThroughTheConsole) {
  LineInputRig rig;
  rig.Script("a{Up}\\r");
  EXPECT_EQ(rig.Read(), "a");
  EXPECT_EQ(rig.bells, 1);
  // The bell goes either to the hook or to standard output, so here the stream must stay empty.
  EXPECT_EQ(rig.streams.output(), "");
}

TEST(ReadLineBeepTest, WithStandardOutputRedirectedTheBellGoesToIt) {
  LineInputRig rig;
  rig.streams.set_output_redirected(true);
  rig.Script("a{Up}b\\r");
  EXPECT_EQ(rig.Read(), "ab");
  EXPECT_EQ(rig.bells, 0);
  // Only the bell byte is in the stream; neither the typed characters nor the "? " are echoed to
  // it.
  EXPECT_EQ(rig.streams.output(), "\a");
  EXPECT_EQ(rig.Row(1), "? ab");  // the line itself is still edited on the screen
}

TEST(ReadLineScreenTest, EchoesInTheTextColourAndContinuesAtTheCursor) {
  LineInputRig rig;
  rig.display.SetTextColour(13);
  rig.display.PrintLine("Koodi:");
  rig.Script("ab\\r");
  EXPECT_EQ(rig.Read(), "ab");
  EXPECT_EQ(rig.Row(2), "? ab");
  EXPECT_EQ(rig.Screen().at(2, 1).colour, 13);
  // Column 4 holds the b, behind "? a", so both the question mark and the typed text are covered.
  EXPECT_EQ(rig.Screen().at(2, 4).colour, 13);
  // The observer gets the line as shown, with the "? " in front, not the value that ReadLine
  // returns.
  EXPECT_EQ(rig.recorder.input_lines, std::vector<std::string>{"? ab"});
}

// Told before each line is typed, so a reader of the console's lines can show the prompt.
TEST(ReadLineScreenTest, EachAttemptTellsItsPromptBeforeTheLine) {
  LineInputRig rig;
  rig.Script("ab,c\\r\nx\\r");
  EXPECT_EQ(rig.Read(), "x");
  EXPECT_EQ(rig.recorder.prompts, (std::vector<std::string>{"? ", "? "}));
  EXPECT_EQ(rig.recorder.input_lines, (std::vector<std::string>{"? ab,c", "? x"}));
}

// Each time the line waits for a key with none typed ahead, so a window can draw the echo then.
TEST(ReadLineScreenTest, TellsEachWaitForAKeyNotEachKey) {
  struct Case {
    const char* script;
    int waits;
  };
  for (const Case c : {Case{"ab\\r", 1}, Case{"a\nb\n\\r", 3}, Case{"ab\n\\r", 2}}) {
    LineInputRig rig;
    rig.Script(c.script);
    EXPECT_EQ(rig.Read(), "ab") << c.script;
    EXPECT_EQ(rig.recorder.keys_awaited, c.waits) << c.script;
  }
}

TEST(ReadLineScreenTest, TheCursorIsAFullBlockOverwritingAndAHalfBlockInserting) {
  LineInputRig rig;
  // Each wait of one tick gives the probe one picture: the first while overwriting, the second
  // after Ins has switched to inserting.
  rig.Script("abc\n{wait 1}\n{Ins}\n{wait 1}\\r");
  EXPECT_EQ(rig.Read(), "abc");
  ASSERT_EQ(rig.probe.screens.size(), 2u);
  EXPECT_EQ(rig.probe.screens[0].RowText(1), "? abc█");
  EXPECT_EQ(rig.probe.screens[1].RowText(1), "? abc▄");
  // "? abc" takes five cells, so the cursor stands in column 6.
  EXPECT_EQ(rig.probe.screens[1].at(1, 6).colour, 15);
  EXPECT_EQ(rig.Row(1), "? abc");  // gone after Enter
}

TEST(ReadLineScreenTest, AShorterLineLeavesNoCellsBehind) {
  LineInputRig rig;
  // Home puts the cursor on the a, and the two Dels remove a and b. The line shrinks from six
  // characters to four, so the last two old cells have to be blanked.
  rig.Script("abcdef{Home}{Del}{Del}\n{wait 1}\\r");
  EXPECT_EQ(rig.Read(), "cdef");
  ASSERT_EQ(rig.probe.screens.size(), 1u);
  // The block mixed with the c matches no glyph, so the cell reads back as U+FFFD.
  EXPECT_EQ(rig.probe.screens[0].RowText(1), "? \uFFFDdef");  // the cursor over the c
  EXPECT_EQ(rig.Row(1), "? cdef");
}

TEST(ReadLineScreenTest, ALineAtTheBottomScrollsTheTextWindow) {
  LineInputRig rig;
  rig.display.set_cursor({29, 1});
  // The line needs 78 + 2 characters on two rows. Wrapping past row 29 scrolls once and Enter
  // scrolls again, so its first row climbs from 29 to 27. Row 30 is outside the text window and
  // stays empty.
  rig.Script(Repeated('y', 80) + "\\r");
  EXPECT_EQ(rig.Read(), std::string(80, 'y'));
  EXPECT_EQ(rig.Row(27), "? " + std::string(78, 'y'));
  EXPECT_EQ(rig.Row(28), "yy");
  EXPECT_EQ(rig.Row(29), "");
  EXPECT_EQ(rig.Row(30), "");
  EXPECT_EQ(rig.display.cursor(), (TextCursor{29, 1}));
}

TEST(ReadLineScreenTest, EnterMovesBelowTheRowHoldingTheCursor) {
  LineInputRig rig;
  // The 90 characters take 78 cells of row 1 and 12 of row 2. Home brings the cursor back to row
  // 1, so Enter leads to row 2, not to the row below the whole line.
  rig.Script(Repeated('y', 90) + "{Home}\\r");
  rig.Read();
  EXPECT_EQ(rig.display.cursor(), (TextCursor{2, 1}));
}

TEST(ReadLineScreenTest, KeysTypedAheadCompleteTheLine) {
  LineInputRig rig;
  for (char c : std::string("12\r")) rig.machine.PushKey(machine::CharacterKey(c));
  // Without a key script, a wait for a key would have ended the run instead.
  EXPECT_EQ(rig.Read(), "12");
  // No end request means that the three buffered keys were enough and ReadLine did not have to
  // wait for more.
  EXPECT_FALSE(rig.machine.end_requested());
}

struct BreakCase {
  std::string name;
  std::string script;
  friend void PrintTo(const BreakCase& c, std::ostream* out) { *out << c.name; }
};

class ReadLineBreakTest : public ::testing::TestWithParam<BreakCase> {};

TEST_P(ReadLineBreakTest, StopsWithBreakRightAfterTheTypedText) {
  LineInputRig rig;
  // Moves the input to row 2, so that the rows checked below also depend on where the line began.
  rig.display.PrintLine("");
  // The k is for the closing wait and the z must be left over. Both stand on lines of their own,
  // so they are typed only when later waits ask for keys and are not flushed with the rest of the
  // burst.
  rig.Script(GetParam().script + "\nk\nz");
  const ProgramStop stop = StopOf([&] { rig.Read(); });
  EXPECT_EQ(stop.kind, StopKind::kBreak);

  // The closing steps print the break text and wait for a key, using the stop that ReadLine threw.
  EXPECT_EQ(rig.Close(stop), 0);

  ASSERT_EQ(rig.recorder.screens_at_waits.size(), 2u);  // the line input's, the closing one
  const vurnu::testing::ScreenCells& screen = rig.recorder.screens_at_waits[1];
  // The text follows the last typed character even when the cursor had been moved to the start of
  // the line; at the cursor it would overwrite abc.
  EXPECT_EQ(screen.RowText(2), "? abc*Break*");
  EXPECT_EQ(screen.RowText(3), "Hit any key to return to system");
  // The buffer is empty after the closing wait, so this wait makes the script type its last line.
  EXPECT_EQ(rig.machine.WaitForKey(), machine::WaitOutcome::kReady);
  EXPECT_EQ(rig.machine.TakeKey()->character, 'z');  // the wait took k
}

// In the last case d, e and f arrive in the same burst as Ctrl-C. If they were not flushed, the
// closing wait would take the d and the k would be the key found afterwards.
INSTANTIATE_TEST_SUITE_P(BreakKeys, ReadLineBreakTest,
                         ::testing::Values(BreakCase{"CtrlC", "abc{Ctrl-C}"},
                                           BreakCase{"CtrlBreak", "abc{Ctrl-Break}"},
                                           BreakCase{"CursorMovedLeftFirst", "abc{Home}{Ctrl-C}"},
                                           BreakCase{"KeysAfterItAreFlushed", "abc{Ctrl-C}def"}),
                         [](const ::testing::TestParamInfo<BreakCase>& case_info) {
                           return case_info.param.name;
                         });

// Unlike in the key scripts, the escapes here are real control bytes, since the input does not
// pass through the script parser.
struct RedirectedCase {
  std::string name;
  std::string input;
  std::string value;
  friend void PrintTo(const RedirectedCase& c, std::ostream* out) { *out << c.name; }
};

class ReadLineRedirectedTest : public ::testing::TestWithParam<RedirectedCase> {};

TEST_P(ReadLineRedirectedTest, TakesStandardInputByteByByte) {
  LineInputRig rig(vurnu::testing::FakeStreams::WithInput(GetParam().input));
  // No key script is set, so the value can come only from the redirected stream.
  EXPECT_EQ(rig.Read(), GetParam().value);
}

// The Esc literal is split because a hex escape takes in all hex digits that follow it, and a, b
// and c are hex digits. In the first case the bytes after the carriage return do not become part
// of the value.
INSTANTIATE_TEST_SUITE_P(
    Bytes, ReadLineRedirectedTest,
    ::testing::Values(RedirectedCase{"CarriageReturnEnds", "abc\rrest", "abc"},
                      RedirectedCase{"LineFeedIsIgnored", "a\nbc\r\n", "abc"},
                      RedirectedCase{"BackspaceDeletes", "abx\bc\r", "abc"},
                      RedirectedCase{"EscErases",
                                     "xyz\x1b"
                                     "abc\r",
                                     "abc"},
                      RedirectedCase{"ARefusedLineIsAskedAgain", "a,b\rc\r", "c"}),
    [](const ::testing::TestParamInfo<RedirectedCase>& case_info) { return case_info.param.name; });

TEST(ReadLineRedirectedEndTest, TheEndOfInputBeforeEnterIsError62) {
  LineInputRig rig(vurnu::testing::FakeStreams::WithInput("abc"));
  // Input that ends in the middle of a line is a fatal error here, whereas PollKey reports the end
  // of its input as a plain kEnd stop.
  const ProgramStop stop = StopOf([&] { rig.Read(); });
  EXPECT_EQ(stop.kind, StopKind::kFatal);
  EXPECT_EQ(stop.error_number, kInputPastEndOfFile);
  // "? abc" fills columns 1 to 5, and no new line is made before the stop.
  EXPECT_EQ(rig.display.cursor(), (TextCursor{1, 6}));  // the report follows the typed text
  EXPECT_EQ(rig.Row(1), "? abc");
}

// SIGINT from outside comes as Machine::Interrupt (the signal watcher calls it); here the key
// source calls it when the line input waits for a key.
class InterruptWhenKeysAreWanted : public machine::KeySource {
 public:
  bool TypeKeys(machine::Machine& machine) override {
    // No key is typed by the source itself; the interrupt has to supply what ends the wait.
    machine.Interrupt();
    return true;
  }
};

TEST(ReadLineInterruptTest, WhileTheLineWaitsSigintIsCtrlC) {
  LineInputRig rig;
  // The a is already buffered, so it is read and echoed before the line input has to wait and the
  // source is asked for keys.
  rig.machine.PushKey(machine::CharacterKey('a'));
  InterruptWhenKeysAreWanted interrupt;
  rig.machine.SetKeySource(&interrupt);
  const ProgramStop stop = StopOf([&] { rig.Read(); });
  EXPECT_EQ(stop.kind, StopKind::kBreak);
  // The interrupt was used up as a key, so it must not ask for the end of the run as well.
  EXPECT_FALSE(rig.machine.end_requested());
  EXPECT_EQ(rig.Row(1), "? a");
}

// Once the line input is over, entered or broken off, SIGINT ends the run and types nothing.
TEST(ReadLineInterruptTest, OnceTheLineIsOverSigintEndsTheRun) {
  // ReadLine can be left by returning or by throwing. Both ways must end the state in which an
  // interrupt counts as Ctrl-C, or a later SIGINT would only type a key.
  for (const bool broken_off : {false, true}) {
    SCOPED_TRACE(broken_off ? "broken off" : "entered");
    LineInputRig rig;
    if (broken_off) {
      rig.Script("ab{Ctrl-C}");
      EXPECT_EQ(StopOf([&] { rig.Read(); }).kind, StopKind::kBreak);
    } else {
      rig.Script("ab\\r");
      EXPECT_EQ(rig.Read(), "ab");
    }
    rig.machine.Interrupt();
    EXPECT_TRUE(rig.machine.end_requested());
    // A Ctrl-C left in the buffer would be read as a key by whatever asks for one next.
    EXPECT_FALSE(rig.machine.HasKey());
  }
}

TEST(ReadLineEndTest, AnEndRequestWhileWaitingEndsTheRun) {
  LineInputRig rig;
  // There is no Enter, so the script runs out while the line is still open. The next wait then
  // ends the run, which must arrive as kEnd and not as a break or an error.
  rig.Script("ab");
  const ProgramStop stop = StopOf([&] { rig.Read(); });
  EXPECT_EQ(stop.kind, StopKind::kEnd);
}

}  // namespace
}  // namespace vurnu::console
