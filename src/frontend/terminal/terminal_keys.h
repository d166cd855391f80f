// SPDX-License-Identifier: GPL-2.0-or-later
// Turns the bytes a terminal sends for keys into the PC's (character, scan code) pairs:
// UTF-8 characters to code page 437, and the escape sequences of the cursor, editing and
// function keys (xterm's CSI and SS3 forms with their modifiers, the VT220 "~" forms, the
// Linux console's F1-F5) to the extended keys. Esc followed by a key is Alt with that key.
//
// Ctrl-C is the byte 3 and stays the PC's Ctrl-C. A terminal has no Ctrl-Break: the Pause
// key sends nothing standard, and every control byte is already a key of its own.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "machine/keyboard_buffer.h"

namespace vurnu::frontend {

class TerminalKeyDecoder {
 public:
  // The keys completed by `bytes`; an unfinished sequence is kept for the next call. The keys
  // are the same however the bytes of one burst are split over calls.
  std::vector<machine::BiosKey> Feed(std::string_view bytes);
  // True while kept bytes could still become a longer sequence (after an Esc, say), or the
  // rest of a sequence too long for a key is being skipped: the caller waits briefly for more
  // and then calls Flush().
  bool pending() const { return !kept_.empty() || skipping_sequence_; }
  // No more bytes came: a lone Esc is the Esc key, Esc with the start of a sequence is Alt
  // with that key, an unfinished UTF-8 character is dropped, a skipped sequence is over.
  std::vector<machine::BiosKey> Flush();

 private:
  std::vector<machine::BiosKey> Decode(bool at_end);

  // Bytes kept for the next read: never more than a key's longest sequence.
  std::string kept_;
  bool skipping_sequence_ = false;
};

}  // namespace vurnu::frontend
