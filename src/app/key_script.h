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
// The file is UTF-8, with or without a byte-order mark.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "machine/keyboard_buffer.h"

namespace vurnu::app {

struct KeyScriptAction {
  enum class Kind { kKey, kWait };
  Kind kind;
  machine::BiosKey key;   // for kKey
  std::uint32_t wait_ms;  // for kWait
  friend bool operator==(const KeyScriptAction&, const KeyScriptAction&) = default;
};

// The text of a key script that types a key the game reads exactly as it reads `key`: the
// same character, or the same extended key (the game reads extended keys by their scan code
// alone). A named key where one has the name ({Up}, {Ctrl-A}, {Alt-X}), an escape for
// Esc, Enter, Tab, Backspace, the backslash, the brace and "#" (which would begin a comment),
// \xHH for other control characters, and the character itself otherwise.
std::string KeyScriptTextOf(machine::BiosKey key);

class KeyScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class KeyScript {
 public:
  // The most a key script may hold: it is kept whole in memory, so a longer one is refused.
  static constexpr std::size_t kMostBytes = std::size_t{64} << 20;

  // Checks every line now, so a fault stops the run before it starts: throws KeyScriptError
  // naming the line and the fault (bytes that are not UTF-8 among them). A UTF-8 byte-order
  // mark at the start is skipped. Only the text is kept; each line is read again when it is
  // typed, so the script takes no more memory than its text.
  static KeyScript Parse(std::string text);
  // The file at `path`, read and parsed; KeyScriptError names the file and what is wrong.
  static KeyScript Read(const std::filesystem::path& path);

  bool used_up() const { return next_line_ == text_.size(); }
  // Hands the next line's actions to `act` in order; `act` returns false to leave the rest
  // of the line untyped.
  void TakeNextLine(const std::function<bool(const KeyScriptAction&)>& act);

 private:
  explicit KeyScript(std::string text);
  void SkipComments();

  std::string text_;
  std::size_t next_line_ = 0;  // where the next line to type begins, comments skipped
};

}  // namespace vurnu::app
