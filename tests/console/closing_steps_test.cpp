// SPDX-License-Identifier: GPL-2.0-or-later
#include "console/closing_steps.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "console_rig.h"
#include "machine/pc_keyboard.h"

namespace vurnu::console {
namespace {

using testing::ConsoleRig;
using testing::StopOf;

// Runs the closing steps on a ConsoleRig for each kind of stop and checks what the player sees, in
// what order, and which keys are used up. A test sets a screen mode, scripts keys, closes with a
// stop and reads the rig's recorder, which keeps the console text, the events and the screen at
// each wait. Each script line answers one wait, so the key NextWaitedKey gets afterwards shows
// whether the closing wait took a line. Most checks turn on when that wait is skipped: for
// redirected streams, error number 0, an orderly end and start-up failures.
constexpr std::string_view kReport5 =
    "\r\nIllegal function call in module VURNIS   at address 1C4D:0112\r\n";

// Gets the stop by letting FatalError throw and catching it, so the tests use the same object a
// running program would raise.
ProgramStop Fatal(std::uint16_t number, std::uint16_t offset = 0x0112) {
  return StopOf([&] { FatalError(number, CallSite{offset}); });
}

// Pushes one key at a given tick of the clock, as a player would during a pause.
class KeyAtTick : public machine::TickListener {
 public:
  KeyAtTick(machine::Machine& machine, std::uint64_t tick) : machine_(machine), tick_(tick) {}
  void OnPlayerTick() override {
    // Compared for equality, so the key is pushed at that one tick and not again at later ones.
    if (machine_.ticks() == tick_) machine_.PushKey(machine::CharacterKey('p'));
  }
  bool IsRunning() const override { return false; }

 private:
  machine::Machine& machine_;
  std::uint64_t tick_;
};

// The next key a wait for input gets after the closing steps: shows which script line the
// closing wait took.
char NextWaitedKey(machine::Machine& machine) {
  // The key may be dereferenced only after kReady; any other outcome gives '\0', which matches
  // none of the expected keys.
  if (machine.WaitForKey() != machine::WaitOutcome::kReady) return '\0';
  return static_cast<char>(machine.TakeKey()->character);
}

TEST(ClosingStepsTest, TheReportAndThePromptStandBelowTheCursorInMode12) {
  ConsoleRig rig;
  rig.display.SetDisplayMode(12);
  rig.display.SetTextColour(2);
  // From row 10 the report's leading line break puts it on row 11, its closing one moves to row
  // 12, and the separate line break before the prompt moves that to row 13.
  rig.display.set_cursor({10, 1});
  rig.Script("x");

  EXPECT_EQ(rig.Close(Fatal(5)), 0);

  ASSERT_EQ(rig.recorder.screens_at_waits.size(), 1u);
  const vurnu::testing::ScreenCells& screen = rig.recorder.screens_at_waits[0];
  EXPECT_EQ(screen.RowText(10), "");
  EXPECT_EQ(screen.RowText(11), "Illegal function call in module VURNIS   at address 1C4D:0112");
  EXPECT_EQ(screen.RowText(12), "");
  EXPECT_EQ(screen.RowText(13), "Hit any key to return to system");
  EXPECT_EQ(screen.at(11, 1).colour, 15);  // console text, not the text colour
  // The prompt is 31 characters long, so this is its last one.
  EXPECT_EQ(screen.at(13, 31).colour, 15);
  // After the key, the start-up text mode.
  EXPECT_EQ(rig.machine.screen().video().mode(), machine::DisplayMode::kText);
  EXPECT_EQ(rig.display.cursor(), (TextCursor{1, 1}));
}

TEST(ClosingStepsTest, StepsRunInOrderWithTheMusicStoppedBeforeTheWait) {
  ConsoleRig rig;
  rig.display.SetDisplayMode(12);
  rig.Script("x");
  rig.Close(Fatal(5));
  // The music stops after the report but before the prompt and the wait, so no notes sound while
  // the program waits for a key. The last line break comes only once the key is there.
  const std::vector<std::string> expected = {
      "console:" + std::string(kReport5),        "music stopped", "console:\r\n",
      "console:Hit any key to return to system", "wait",          "console:\r\n",
  };
  EXPECT_EQ(rig.recorder.events, expected);
  EXPECT_EQ(rig.music_stops, 1);
}

TEST(ClosingStepsTest, UnprintableErrorForANumberWithoutAMessage) {
  ConsoleRig rig;
  rig.display.SetDisplayMode(12);
  rig.Script("x");
  // Number 8 has no message of its own, so the general one stands in; the offset 0x0204 appears as
  // the last four digits of the address.
  rig.Close(Fatal(8, 0x0204));
  ASSERT_EQ(rig.recorder.screens_at_waits.size(), 1u);
  EXPECT_EQ(rig.recorder.screens_at_waits[0].RowText(2),
            "Unprintable error in module VURNIS   at address 1C4D:0204");
}

TEST(ClosingStepsTest, ErrorNumber0IsReportedWithoutTheWait) {
  ConsoleRig rig;
  rig.display.SetDisplayMode(12);
  rig.Script("x");
  EXPECT_EQ(rig.Close(Fatal(0, 0x0204)), 0);
  EXPECT_EQ(rig.recorder.console_text,
            "\r\nUnprintable error in module VURNIS   at address 1C4D:0204\r\n");
  EXPECT_TRUE(rig.recorder.screens_at_waits.empty());
  // The x is still there, so the closing steps took no key.
  EXPECT_EQ(NextWaitedKey(rig.machine), 'x');
  EXPECT_EQ(rig.machine.screen().video().mode(), machine::DisplayMode::kText);
}

TEST(ClosingStepsTest, RedirectedOutputGetsTheReportAndThereIsNoWait) {
  ConsoleRig rig;
  rig.streams.set_output_redirected(true);
  rig.display.SetDisplayMode(12);
  rig.Script("x");

  EXPECT_EQ(rig.Close(Fatal(5)), 0);

  // The redirected stream gets the report alone: the prompt is left out together with the wait.
  EXPECT_EQ(rig.streams.output(), kReport5);
  EXPECT_TRUE(rig.recorder.screens_at_waits.empty());
  EXPECT_EQ(NextWaitedKey(rig.machine), 'x');  // the script was not touched
  EXPECT_EQ(rig.machine.screen().video().mode(), machine::DisplayMode::kText);
}

TEST(ClosingStepsTest, RedirectedInputSkipsTheWaitButTheReportIsOnTheScreen) {
  // The input is redirected but empty, and the output is not, so the report goes to the screen and
  // the stream stays empty.
  ConsoleRig rig(vurnu::testing::FakeStreams::WithInput(""));
  rig.display.SetDisplayMode(12);
  rig.Script("x");
  rig.Close(Fatal(5));
  EXPECT_TRUE(rig.recorder.screens_at_waits.empty());
  EXPECT_EQ(rig.streams.output(), "");
  EXPECT_EQ(rig.recorder.console_text, kReport5);
}

TEST(ClosingStepsTest, AKeyTypedBeforeThePromptDoesNotEndTheWait) {
  ConsoleRig rig;
  rig.display.SetDisplayMode(12);
  rig.machine.PushKey(machine::CharacterKey('a'));
  // The a must be thrown away before the wait, which then takes b and leaves c. Had a ended the
  // wait, the next key would be b.
  rig.Script("b\nc");
  rig.Close(Fatal(5));
  EXPECT_EQ(NextWaitedKey(rig.machine), 'c');
}

TEST(ClosingStepsTest, AKeyTypedDuringThePauseDoesNotEndTheWait) {
  ConsoleRig rig;
  rig.display.SetDisplayMode(12);
  // Twenty ticks on falls within the pause before the prompt, so the key arrives after the closing
  // steps have begun but before their wait. It must be dropped like one typed earlier.
  KeyAtTick key_in_pause(rig.machine, rig.machine.ticks() + 20);
  rig.machine.InstallTickListener(&key_in_pause);
  rig.Script("b\nc");
  rig.Close(Fatal(5));
  EXPECT_EQ(NextWaitedKey(rig.machine), 'c');
}

TEST(ClosingStepsTest, CtrlBreakEndsTheWaitLikeAnyKey) {
  ConsoleRig rig;
  rig.display.SetDisplayMode(12);
  // Here Ctrl-Break counts as an ordinary key: it ends the wait and raises no second stop.
  rig.Script("{Ctrl-Break}\nc");
  rig.Close(Fatal(5));
  EXPECT_EQ(NextWaitedKey(rig.machine), 'c');
}

TEST(ClosingStepsTest, EndProgramShowsNothingAndLeavesTypedAheadKeys) {
  ConsoleRig rig;
  rig.display.SetDisplayMode(12);
  rig.machine.PushKey(machine::CharacterKey('a'));
  rig.Script("x");

  EXPECT_EQ(rig.Close(StopOf([] { EndProgram(); })), 0);

  EXPECT_EQ(rig.music_stops, 1);
  EXPECT_EQ(rig.recorder.console_text, "");
  EXPECT_TRUE(rig.recorder.screens_at_waits.empty());
  EXPECT_EQ(rig.machine.screen().video().mode(), machine::DisplayMode::kText);
  // The typed-ahead a comes before the scripted x, so an orderly end neither waits nor empties the
  // keyboard buffer.
  EXPECT_EQ(NextWaitedKey(rig.machine), 'a');
}

TEST(ClosingStepsTest, AStopOnABlackMode13ScreenStillWaitsAndThenRestoresTheTextMode) {
  ConsoleRig rig;
  rig.display.SetDisplayMode(13);
  rig.machine.screen().Update([](machine::VideoState& video) {
    // With every colour black the text cannot be seen, but the recorder still reads the cells, and
    // the wait must take place all the same.
    std::fill(video.dac().begin(), video.dac().end(), machine::Rgb6{0, 0, 0});
  });
  rig.Script("x\ny");

  EXPECT_EQ(rig.Close(Fatal(53, 0x0410)), 0);

  ASSERT_EQ(rig.recorder.screens_at_waits.size(), 1u);
  const vurnu::testing::ScreenCells& screen = rig.recorder.screens_at_waits[0];
  // 40 columns: the report wraps onto a second row.
  EXPECT_EQ(screen.RowText(2), "File not found in module VURNIS   at add");
  // The first 40 characters end within "address", and the rest goes on here. The extra row moves
  // the prompt to row 5, where an unwrapped report would leave it on row 4.
  EXPECT_EQ(screen.RowText(3), "ress 1C4D:0410");
  EXPECT_EQ(screen.RowText(5), "Hit any key to return to system");
  EXPECT_EQ(NextWaitedKey(rig.machine), 'y');
  EXPECT_EQ(rig.machine.screen().video().mode(), machine::DisplayMode::kText);
}

TEST(ClosingStepsTest, AnEndRequestEndsTheWait) {
  ConsoleRig rig;
  rig.display.SetDisplayMode(12);
  // No key is scripted, so the request made beforehand is what lets Close return; the text mode is
  // still restored.
  rig.machine.RequestEnd();
  EXPECT_EQ(rig.Close(Fatal(5)), 0);
  EXPECT_EQ(rig.machine.screen().video().mode(), machine::DisplayMode::kText);
}

TEST(ClosingStepsTest, AStartupFailureHasNoLocationAndNoWait) {
  ConsoleRig rig;
  rig.display.SetDisplayMode(12);
  rig.Script("x");
  // For this kind the number is a StartupError, not a run-time error number, and the call site is
  // left out of the message.
  EXPECT_EQ(rig.Close(ProgramStop{StopKind::kStartup,
                                  static_cast<std::uint16_t>(StartupError::kFarHeapCorrupt),
                                  CallSite{0}}),
            0);
  EXPECT_EQ(rig.recorder.console_text, "\r\nFar heap corrupt\r\n");
  EXPECT_TRUE(rig.recorder.screens_at_waits.empty());
}

}  // namespace
}  // namespace vurnu::console
