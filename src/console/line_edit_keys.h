// SPDX-License-Identifier: GPL-2.0-or-later
// What each key does in the line input: the editing table, for keyboard keys and for bytes of
// redirected standard input.
#pragma once

#include <cstdint>

#include "machine/keyboard_buffer.h"

namespace vurnu::console {

enum class EditCommand {
  kType,  // the character goes into the line
  kEnter,
  kBackspace,
  kDelete,
  kLeft,
  kRight,
  kWordLeft,
  kWordRight,
  kHome,
  kEnd,
  kEraseToEnd,
  kEraseLine,
  kToggleInsert,
  kTab,
  kBreak,  // Ctrl-C, Ctrl-Break: stops the program
  kNothing,
  kBeep,  // a key without a function here
};

struct EditKey {
  EditCommand command;
  std::uint8_t character = 0;  // for kType
  friend bool operator==(const EditKey&, const EditKey&) = default;
};

// A key taken from the keyboard buffer.
EditKey EditKeyFromBiosKey(machine::BiosKey key);
// A byte of redirected standard input: treated as the key of the same code.
EditKey EditKeyFromInputByte(std::uint8_t byte);

}  // namespace vurnu::console
