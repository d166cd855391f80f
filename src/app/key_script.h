// SPDX-License-Identifier: GPL-2.0-or-later
// Key scripts: a text file of key bursts typed into the keyboard buffer, one line each time the
// game waits for a key with an empty buffer. The language:
//   - a character stands for itself (UTF-8, typed as its code page 437 code);
//   - \e Esc, \r Enter, \t Tab, \b Backspace, \\ backslash, \{ brace, \xHH character code HH;
//   - named keys in braces: {Up} {Down} {Left} {Right} {Home} {End} {PgUp} {PgDn} {Ins} {Del}
//     {F1}..{F12} {Shift-Tab} {Ctrl-Left} {Ctrl-Right} {Ctrl-Home} {Ctrl-End} {Ctrl-PgUp}
//     {Ctrl-PgDn} {Ctrl-A}..{Ctrl-Z} {Alt-A}..{Alt-Z} {Ctrl-Break}, and {scan HH};
//   - {wait MS} lets MS milliseconds pass before the rest of the line is typed;
//   - an empty line types nothing but still takes its moment; a line starting with # is a comment.
#pragma once

#include <cstdint>
#include <deque>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "machine/keyboard_buffer.h"

namespace vurnu::app {

struct KeyScriptAction {
  enum class Kind { kKey, kWait };
  Kind kind;
  machine::BiosKey key;   // for kKey
  std::uint32_t wait_ms;  // for kWait
  friend bool operator==(const KeyScriptAction&, const KeyScriptAction&) = default;
};

using KeyScriptLine = std::vector<KeyScriptAction>;

class KeyScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class KeyScript {
 public:
  // Throws KeyScriptError naming the line and the fault.
  static KeyScript Parse(std::string_view text);

  bool used_up() const { return lines_.empty(); }
  KeyScriptLine TakeNextLine();

 private:
  std::deque<KeyScriptLine> lines_;
};

}  // namespace vurnu::app
