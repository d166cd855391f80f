// The one way out of the program: whatever stop ended the game flow, the closing steps run
// once, in order, and give the process's exit code.
#pragma once

#include <functional>

#include "console/display.h"
#include "console/key_polling.h"
#include "console/program_stop.h"

namespace vurnu::console {

struct ClosingContext {
  machine::Machine& machine;
  Display& display;
  KeyPolling& keys;
  std::function<void()> stop_music;  // empties the note queue and silences the speaker
};

// Runs the closing steps for `stop` and returns the exit code.
int RunClosingSteps(const ProgramStop& stop, ClosingContext& context);

}  // namespace vurnu::console
