// SPDX-License-Identifier: GPL-2.0-or-later
// The bytes that bring a terminal from one frame to the next: only the cells that changed,
// with cursor moves and colour changes only where needed.
#pragma once

#include <string>

#include "frontend/terminal/terminal_colours.h"
#include "frontend/terminal/terminal_frame.h"

namespace vurnu::frontend {

// `previous` is what the terminal shows, or nullptr when that is unknown (after a resize or a
// return from the background): then the screen is cleared and every cell drawn.
std::string PaintFrame(const TerminalFrame* previous, const TerminalFrame& next, ColourDepth depth);

}  // namespace vurnu::frontend
