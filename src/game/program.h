// SPDX-License-Identifier: GPL-2.0-or-later
// The program's entry: the stages in their fixed order, and the one way out.
#pragma once

#include "machine/machine.h"
#include "picture/data_files.h"
#include "sound/sound.h"

namespace vurnu::game {

// Runs the whole game on the calling thread and returns the process's exit code.
int RunProgram(machine::Machine& machine, sound::Sound& sound, const picture::DataFiles& files);

}  // namespace vurnu::game
