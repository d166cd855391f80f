// SPDX-License-Identifier: GPL-2.0-or-later
// What a key pressed on the page types into the PC's keyboard buffer. The browser reports a
// key's place (KeyboardEvent.code, the same on every layout) and what the user's layout and
// Caps Lock make of it (KeyboardEvent.key: one character, or a name such as "Enter"); the place
// names the PC key there and the character, when there is one, is the text typed on it, as the
// window takes SDL's key positions and text input.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "frontend/keys/typed_keys.h"
#include "machine/keyboard_buffer.h"
#include "machine/pc_keyboard.h"

namespace vurnu::frontend {

// The PC key at the place KeyboardEvent.code names ("KeyA", "ArrowLeft", "Numpad7", ...).
std::optional<machine::PcKey> PcKeyAtCode(std::string_view code);

// The keys one key going down types: `code` and `key` as KeyboardEvent has them (UTF-8).
std::vector<machine::BiosKey> KeysOfKeyDown(std::string_view code, std::string_view key,
                                            HostModifiers modifiers);

// The keys text typed without a key's place (the system's on-screen keyboard) types: each
// character in code page 437 with the scan code of the US key that has it.
std::vector<machine::BiosKey> KeysOfTypedText(std::string_view utf8);

}  // namespace vurnu::frontend
