// The program's entry: the stages in their fixed order, and the one way out.
#pragma once

#include "machine/machine.h"

namespace vurnu::game {

// Runs the whole game on the calling thread and returns the process's exit code.
int RunProgram(machine::Machine& machine);

}  // namespace vurnu::game
