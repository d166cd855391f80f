// SPDX-License-Identifier: GPL-2.0-or-later
// The program's entry: the stages in their fixed order, and the one way out.
#pragma once

#include "console/console_events.h"
#include "console/program_stop.h"
#include "game/language.h"
#include "machine/host_files.h"
#include "machine/machine.h"
#include "picture/data_files.h"
#include "sound/sound.h"

namespace vurnu::game {

// Runs the whole game on the calling thread, its texts in `language`, and returns the process's
// exit code. The data files are found by `files` and read through `host_files`; `events` hears
// what the console prints, reads and reports, and the stop that ended the game goes to
// `how_it_stopped` when given.
int RunProgram(machine::Machine& machine, sound::Sound& sound, machine::HostFiles& host_files,
               const picture::DataFiles& files, Language language,
               const console::ConsoleEvents& events,
               console::ProgramStop* how_it_stopped = nullptr);

}  // namespace vurnu::game
