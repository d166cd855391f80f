// SPDX-License-Identifier: GPL-2.0-or-later
// The keys of the text front-end: standard input read as lines, each line typed as keys. The
// terminal (or the editor's shell) edits the line and shows it; the game gets it once Enter
// ends it.
//   - a line's characters are typed as themselves (UTF-8, typed as their code page 437 codes);
//   - an empty line is Enter;
//   - \e is Esc (so is the Esc character itself), \\ a backslash;
//   - at the code lock, where the game reads a whole line, the line's end is its Enter.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "machine/keyboard_buffer.h"

namespace vurnu::frontend {

// The keys one line types (without its line end). `reading_a_line`: the game is in a line
// input, so the line's end types Enter as well.
std::vector<machine::BiosKey> KeysOfTextLine(std::string_view line, bool reading_a_line);

// Cuts standard input's bytes into lines, however they arrive; "\n" ends a line, and a "\r"
// before it (a serial line's CR LF) or instead of it (a terminal in raw mode) is dropped.
class TextLineReader {
 public:
  // The lines completed by `bytes`; an unfinished one is kept for the next call.
  std::vector<std::string> Feed(std::string_view bytes);
  // The input ended: the unfinished line, if any, counts as a line.
  std::vector<std::string> Finish();

 private:
  std::string kept_;
  bool after_carriage_return_ = false;
};

}  // namespace vurnu::frontend
