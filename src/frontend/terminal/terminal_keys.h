// SPDX-License-Identifier: GPL-2.0-or-later
// Turns the bytes a terminal sends for keys into the PC's (character, scan code) pairs:
// UTF-8 characters to code page 437, and the escape sequences of the cursor, editing and
// function keys (xterm's CSI and SS3 forms with their modifiers, the VT220 "~" forms, the
// Linux console's F1-F5) to the extended keys. Esc followed by a key is Alt with that key.
// The strings a terminal sends of its own (OSC, DCS, APC, PM and SOS: a reply to a query, a
// title) are no keys and are skipped to their end (BEL or ESC \), or to a pause in the input.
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
  // rest of a sequence too long for a key or of a terminal's string is being skipped: the
  // caller waits briefly for more and then calls Flush().
  bool pending() const { return !kept_.empty() || skipping_ != Skipping::kNothing; }
  // No more bytes came: a lone Esc is the Esc key, Esc with the start of a sequence is Alt
  // with that key, an unfinished UTF-8 character is dropped, a skipped sequence or string is
  // over.
  std::vector<machine::BiosKey> Flush();

  // What the bytes that come next belong to.
  enum class Skipping : char {
    kNothing,
    kSequenceRest,  // a sequence too long for a key: its parameter bytes and final byte
    kString,        // a terminal's string, up to BEL or ESC \ (ST)
  };

 private:
  std::vector<machine::BiosKey> Decode(bool at_end);
  // How many of `rest`'s bytes the skipping takes; ends it where they end what is skipped.
  std::size_t Skip(std::string_view rest, bool at_end);

  // Bytes kept for the next read: never more than a key's longest sequence.
  std::string kept_;
  Skipping skipping_ = Skipping::kNothing;
};

}  // namespace vurnu::frontend
