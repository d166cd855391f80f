// SPDX-License-Identifier: GPL-2.0-or-later
// The terminal front-end: the game in the user's terminal (also over SSH), in its colours and
// characters, with keys from the terminal's byte stream.
#pragma once

#include <memory>
#include <string>

#include "frontend/frontend.h"

namespace vurnu::frontend {

// nullptr and a reason when standard input or output is not a terminal that can show it.
std::unique_ptr<Frontend> OpenTerminalFrontend(std::string& reason);

}  // namespace vurnu::frontend
