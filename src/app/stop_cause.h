// SPDX-License-Identifier: GPL-2.0-or-later
// Why a run stopped, in the player's terms: the game's own report names only the error and a
// location, as the original did; this says which data file it was, where the game looked for
// it, and what to do next.
#pragma once

#include <string>

#include "console/program_stop.h"
#include "picture/data_files.h"

namespace vurnu::app {

// One line (no line end) for a stop raised while a data file was opened or read; empty for
// any other stop. `data_dir_given`: the directory came from --data-dir.
std::string StopCause(const console::ProgramStop& stop, const picture::DataFiles& files,
                      bool data_dir_given);

}  // namespace vurnu::app
