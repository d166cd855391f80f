// SPDX-License-Identifier: GPL-2.0-or-later
// Runs the whole game headless from a key script (or redirected input) and records what a
// player would see and hear: the screen at every wait for input, the transcript, the speaker's
// changes and standard output. On the virtual clock by default; on the real clock the timer
// thread (or an audio device) owns the tick, the tunes take their real time and only what does
// not depend on when the ticks came (the transcript, the screens' text, the exit code, what
// the speaker sounded for how long) can be compared.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/language.h"
#include "machine/machine.h"

namespace vurnu::testing {

struct ScriptedRunSpec {
  std::string keys = {};                                  // key-script text
  std::optional<std::string> stdin_bytes = std::nullopt;  // redirected input, not the keyboard
  bool output_redirected = false;
  std::string keys_before_start = {};  // typed ahead before the program starts, as UTF-8 text
  std::filesystem::path data_dir = VURNU_TEST_ASSETS_DIR;
  machine::ClockKind clock = machine::ClockKind::kVirtual;
  // Real clock: plays on an SDL audio device of this driver ("dummy" plays in real time to
  // nobody), which owns the player clock while sound plays.
  std::string audio_driver = {};
  game::Language language = game::Language::kFinnish;
};

struct ScriptedRunResult {
  int exit_code = -1;
  std::vector<std::string> screens;  // at each wait for input, as DescribeScreen gives it
  std::string final_screen;          // after the closing steps
  std::string mode_changes;          // "tick N: mode M" each time the display mode changes
  std::string transcript;            // UTF-8 lines
  std::string speaker_log;           // "tick divisor" or "tick off", one change a line
  std::string standard_output;

  // Everything above as one text, for golden files.
  std::string Describe() const;
};

ScriptedRunResult RunScripted(const ScriptedRunSpec& spec);

// Compares `actual` with the golden file tests/e2e/golden/<name>.txt; with the environment
// variable VURNU_UPDATE_GOLDENS=1 it writes the file instead.
void ExpectMatchesGolden(const std::string& name, const std::string& actual);

}  // namespace vurnu::testing
