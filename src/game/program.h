// SPDX-License-Identifier: GPL-2.0-or-later
// The program's entry: the stages in their fixed order, and the one way out.
#pragma once

#include "console/console_events.h"
#include "machine/machine.h"
#include "picture/data_files.h"
#include "sound/sound.h"

namespace vurnu::game {

// Runs the whole game on the calling thread and returns the process's exit code. `events`
// hears what the console prints, reads and reports.
int RunProgram(machine::Machine& machine, sound::Sound& sound, const picture::DataFiles& files,
               const console::ConsoleEvents& events);

}  // namespace vurnu::game
