// SPDX-License-Identifier: GPL-2.0-or-later
// What a key pressed on a host types into the PC's keyboard buffer, for hosts that report the
// key's place (mapped to the PC key there) apart from the text the user's layout types on it.
// The text (layout-aware, dead keys, AltGr, Caps Lock as the system gives it) types characters
// with the scan code of the key they came on; the key itself types only what has no text:
// Enter, Esc, Backspace, Tab, Ctrl and Alt combinations, the extended keys.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "machine/keyboard_buffer.h"
#include "machine/pc_keyboard.h"

namespace vurnu::frontend {

// The modifiers as the host reports them. Only the left Alt counts as Alt: the right one is
// AltGr on most layouts, and a key pressed with it types whatever text the system gives.
struct HostModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool alt_gr = false;
  bool num_lock = false;
  friend bool operator==(const HostModifiers&, const HostModifiers&) = default;
};

// The key `key` types when the host brings no text for it, or nullopt when its character (if
// any) comes as text. `layout_letter` is the letter (a-z) the user's layout puts on the key,
// if any: Ctrl and Alt go with it.
std::optional<machine::BiosKey> KeyTypedWithoutText(machine::PcKey key,
                                                    std::optional<char> layout_letter,
                                                    HostModifiers modifiers);

// The keys a piece of typed text types: each character in code page 437 with `scan_code`;
// characters the code page lacks, control characters and malformed bytes are dropped.
std::vector<machine::BiosKey> KeysOfText(std::string_view utf8, std::uint8_t scan_code);

}  // namespace vurnu::frontend
