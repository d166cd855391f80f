// SPDX-License-Identifier: GPL-2.0-or-later
// Reads a music string from the left the way every command does: blanks skipped wherever they
// stand, letters folded to upper case, and the numbers that follow commands.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "console/program_stop.h"

namespace vurnu::sound {

class MusicReader {
 public:
  explicit MusicReader(std::string_view music) : music_(music) {}

  // The next character that is not a blank, a-z given as A-Z; nullopt at the end.
  std::optional<char> Peek();
  // Takes the character Peek() gave.
  void Take() { ++position_; }
  // Takes the next character if it is `wanted`.
  bool TakeIf(char wanted);
  bool AtEnd() { return !Peek().has_value(); }

  std::size_t position() const { return position_; }
  void Rewind(std::size_t position) { position_ = position; }

  // The number after N, O, P, T or L: signs, digits, an optional ";". Stops the program at
  // `range_site` when the whole value lies outside [min, max].
  int ReadCommandNumber(int min, int max, console::CallSite range_site);
  // A note's length: digits only, an optional ";", no digits meaning 0; at most `max`.
  int ReadLengthSuffix(int max, console::CallSite range_site);
  // The dots after a note, rest or pause.
  int ReadDots();

 private:
  // Decimal digits (blanks between them skipped), then a ";" if one follows.
  long ReadDigits();

  std::string_view music_;
  std::size_t position_ = 0;
};

}  // namespace vurnu::sound
