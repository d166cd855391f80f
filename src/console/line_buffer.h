// SPDX-License-Identifier: GPL-2.0-or-later
// The line being edited: its characters, the cursor position and the insert flag, and what each
// editing command does to them. Knows nothing of the screen.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "console/line_edit_keys.h"

namespace vurnu::console {

inline constexpr std::size_t kMaxLineLength = 255;

// Word moves stop at ASCII letters and digits; everything else (ä and ö included) separates.
bool IsWordCharacter(unsigned char c);

struct EditOutcome {
  bool beep = false;
  // The first position whose character may have changed; nullopt when the text is untouched.
  std::optional<std::size_t> changed_from;
};

class LineBuffer {
 public:
  // kEnter and kBreak are the caller's; here they change nothing.
  EditOutcome Apply(const EditKey& key);

  const std::string& text() const { return text_; }
  std::size_t position() const { return position_; }
  bool insert_mode() const { return insert_mode_; }

 private:
  // Types `count` copies of `c` at the cursor as the mode says, or beeps when the line would
  // grow past its limit.
  EditOutcome Type(char c, std::size_t count);
  EditOutcome EraseFrom(std::size_t from);

  std::string text_;
  std::size_t position_ = 0;
  bool insert_mode_ = false;
};

}  // namespace vurnu::console
