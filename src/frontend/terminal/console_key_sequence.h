// SPDX-License-Identifier: GPL-2.0-or-later
// The Windows console's key events for keys without a character (the cursor, editing and
// function keys, and Esc where the console gives it no character) as the xterm bytes the
// terminal's key decoder reads. A console that honours virtual-terminal input sends these
// bytes itself; Wine's and older consoles send the bare key.
#pragma once

#include <cstdint>
#include <string>

namespace vurnu::frontend {

// `virtual_key` and `control_state` as in the console's KEY_EVENT_RECORD; empty for keys that
// have no sequence (Shift, Ctrl and Alt alone, say).
std::string ConsoleKeySequence(std::uint16_t virtual_key, std::uint32_t control_state);

}  // namespace vurnu::frontend
