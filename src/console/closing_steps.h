// SPDX-License-Identifier: GPL-2.0-or-later
// The one way out of the program: whatever stop ended the game flow, the closing steps run
// once, in order, and give the process's exit code.
#pragma once

#include <functional>

#include "console/display.h"
#include "console/key_polling.h"
#include "console/program_stop.h"
#include "machine/machine.h"

namespace vurnu::console {

struct ClosingContext {
  machine::Machine& machine;
  Display& display;
  KeyPolling& keys;
  std::function<void()> stop_music;  // empties the note queue and silences the speaker
  std::function<void()> bell = {};   // the console bell, for a BEL in console text
};

// The pause before the closing wait, so a key still held from the game does not end it.
inline constexpr int kClosingPauseMs = 250;

// Writes the stop's report (or "*Break*"), then runs the closing steps for `stop`: music
// stopped, the wait for a key when the stop asks for one and both standard streams are the
// console, the start-up text mode put back. Returns the exit code: 0 for every stop.
int RunClosingSteps(const ProgramStop& stop, ClosingContext& context);

}  // namespace vurnu::console
