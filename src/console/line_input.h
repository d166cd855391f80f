// SPDX-License-Identifier: GPL-2.0-or-later
// ReadLine: the prompted line editor of the code lock. Prints the prompt and "? ", echoes and
// edits one line at the text cursor, and returns the one string value parsed from it, asking
// again ("Redo from start") until a line parses.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "console/display.h"
#include "console/line_buffer.h"
#include "machine/keyboard.h"
#include "machine/standard_streams.h"

namespace vurnu::console {

class LineInput {
 public:
  // `bell` is the console bell (it waits for background music first); it may be empty.
  LineInput(machine::Keyboard& keyboard, machine::StandardStreams& streams, Display& display,
            std::function<void()> bell);

  // Blocks for keys (or reads redirected standard input). Ctrl-C and Ctrl-Break raise
  // BreakStop; the end of redirected input raises FatalError(62); an end request, EndProgram.
  std::string ReadLine(std::string_view prompt);

 private:
  // One edited line, from the prompt to Enter; returns the typed text.
  std::string EditLine(std::string_view prompt);
  EditKey NextKey();

  TextCursor CellOf(std::size_t position) const;
  // Scrolls the text window until the cell of `position` is inside it.
  void Reveal(std::size_t position);
  void Redraw(const LineBuffer& line, std::size_t from, std::size_t old_length);
  void ToggleCursor(const LineBuffer& line);
  void Beep();

  machine::Keyboard& keyboard_;
  machine::StandardStreams& streams_;
  Display& display_;
  std::function<void()> bell_;
  TextCursor start_;  // the cell of position 0, right after the "? "
};

}  // namespace vurnu::console
