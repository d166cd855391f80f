// SPDX-License-Identifier: GPL-2.0-or-later
// A line of the front-end's own on the game's screen in the terminal: a warning the player
// should see (no audio device), or the note that the terminal is too small for the screen.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "frontend/terminal/terminal_frame.h"
#include "machine/video_state.h"

namespace vurnu::frontend {

// The note for a terminal of `size` showing `mode`: none where the whole screen fits (and for
// the picture, which is scaled to any size).
std::optional<std::string> TooSmallNote(machine::DisplayMode mode, TerminalSize size);

// The frame for `size` with `text` (UTF-8) on its last row, from the first column, cut at the
// width, dark on light grey. The screen keeps its place where it leaves the last row empty;
// else it is composed one row lower, so the line hides none of it.
TerminalFrame ComposeWithStatusLine(const machine::VideoState& video, TerminalSize size,
                                    TerminalCharset charset, std::string_view text);

}  // namespace vurnu::frontend
