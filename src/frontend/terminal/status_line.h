// A line of the front-end's own below the game's screen in the terminal: a warning the player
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

// The terminal's size less the row a status line takes; unchanged when it is too low for one.
TerminalSize SizeAboveStatusLine(TerminalSize terminal);

// Adds the status line as the frame's new last row: `text` (UTF-8) from the first column, cut
// at the frame's width, dark on light grey.
void AppendStatusLine(TerminalFrame& frame, std::string_view text, TerminalCharset charset);

}  // namespace vurnu::frontend
