// SPDX-License-Identifier: GPL-2.0-or-later
// A virtual-clock machine with the console services on it, for the console's tests: fake
// standard streams, a key script, and the screen read back as text cells.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/key_script_input.h"
#include "console/closing_steps.h"
#include "console/display.h"
#include "console/key_polling.h"
#include "console/program_stop.h"
#include "machine/machine.h"
#include "support/fake_streams.h"
#include "support/screen_cells.h"
#include "support/shadow_check.h"

namespace vurnu::console::testing {

// Records what the outside sees of a run, in order.
class RunRecorder : public ConsoleObserver {
 public:
  explicit RunRecorder(machine::Machine& machine) : machine_(machine) {}

  void OnInputWaitBegins() override;
  void OnPrintedLine(std::string_view text) override { printed_lines.emplace_back(text); }
  void OnInputLine(std::string_view text) override { input_lines.emplace_back(text); }
  void OnLinePromptShown(std::string_view text) override { prompts.emplace_back(text); }
  void OnKeyAwaited() override { ++keys_awaited; }
  void OnConsoleText(std::string_view text) override;

  std::vector<std::string> events;  // "console:<text>", "wait", and what the hooks add
  std::vector<vurnu::testing::ScreenCells> screens_at_waits;
  std::string console_text;
  std::vector<std::string> printed_lines;
  std::vector<std::string> input_lines;
  std::vector<std::string> prompts;
  int keys_awaited = 0;

 private:
  machine::Machine& machine_;
};

// Takes the screen at every player tick while armed: a "{wait 1}" line in a key script shows
// the screen as it stands while the game waits for that line.
class ScreenProbe : public machine::TickSink {
 public:
  explicit ScreenProbe(machine::Machine& machine) : machine_(machine) {}
  void OnTickDone(std::uint64_t tick, machine::SpeakerState speaker) override;

  bool armed = true;
  std::vector<vurnu::testing::ScreenCells> screens;

 private:
  machine::Machine& machine_;
};

class ConsoleRig {
 public:
  explicit ConsoleRig(vurnu::testing::FakeStreams streams = {});

  void Script(std::string_view text);
  vurnu::testing::ScreenCells Screen();
  std::string Row(int row) { return Screen().RowText(row); }
  // Runs the closing steps with hooks that count and log into the recorder.
  int Close(const ProgramStop& stop);

  vurnu::testing::FakeStreams streams;
  machine::Machine machine;
  std::optional<app::KeyScriptInput> key_script;
  ConsoleEvents events;
  Display display;
  KeyPolling keys;
  RunRecorder recorder;
  ScreenProbe probe;
  vurnu::testing::ShadowCheck shadow_check{machine.screen()};
  int bells = 0;
  int music_stops = 0;
};

// Runs `call`, which must stop the program, and gives the stop.
template <typename Call>
ProgramStop StopOf(Call&& call) {
  try {
    call();
  } catch (const ProgramStop& stop) {
    return stop;
  }
  ADD_FAILURE() << "the call returned instead of stopping the program";
  return {StopKind::kEnd, 0, {0}};
}

}  // namespace vurnu::console::testing
