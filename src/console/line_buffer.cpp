// SPDX-License-Identifier: GPL-2.0-or-later
#include "console/line_buffer.h"

#include <algorithm>

namespace vurnu::console {
namespace {

// Applies editing commands to a line kept as a string, a cursor index and an insert flag. Apply
// picks the action; ordinary characters, Tab and Right at the end of the line share Type, and the
// two erasing commands share EraseFrom. The outcome tells the caller whether to beep and from
// where to redraw, and a mere cursor move reports neither. The position stays between 0 and the
// text's length, which the index arithmetic relies on.
constexpr std::size_t kTabStop = 8;

EditOutcome Beeped() {
  return {true, std::nullopt};
}
EditOutcome ChangedFrom(std::size_t position) {
  return {false, position};
}

}  // namespace

bool IsWordCharacter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

EditOutcome LineBuffer::Type(char c, std::size_t count) {
  // In overwrite mode only what runs past the end lengthens the line. With "abc", position 2 and a
  // count of 6, one character is replaced and the line grows by 5, to 8.
  const std::size_t overwritten = insert_mode_ ? 0 : std::min(count, text_.size() - position_);
  // Refused as a whole before anything changes. A full line still takes overwriting inside it, as
  // that adds nothing.
  if (text_.size() + (count - overwritten) > kMaxLineLength) return Beeped();
  const std::size_t from = position_;
  text_.replace(position_, overwritten, count, c);
  position_ += count;
  return ChangedFrom(from);
}

EditOutcome LineBuffer::EraseFrom(std::size_t from) {
  if (from >= text_.size()) return {};
  text_.erase(from);
  return ChangedFrom(from);
}

EditOutcome LineBuffer::Apply(const EditKey& key) {
  const auto at = [this](std::size_t i) { return static_cast<unsigned char>(text_[i]); };
  switch (key.command) {
    case EditCommand::kType:
      return Type(static_cast<char>(key.character), 1);
    case EditCommand::kBackspace:
      // At position 0 of a non-empty line the first character is erased and the cursor stays.
      if (position_ > 0) {
        --position_;
      } else if (text_.empty()) {
        return {};
      }
      text_.erase(position_, 1);
      return ChangedFrom(position_);
    case EditCommand::kDelete:
      if (position_ >= text_.size()) return {};
      text_.erase(position_, 1);
      return ChangedFrom(position_);
    case EditCommand::kLeft:
      if (position_ > 0) --position_;
      return {};
    case EditCommand::kRight:
      if (position_ == text_.size()) return Type(' ', 1);
      ++position_;
      return {};
    // Separators are passed first, then the word: in "ab cd" the cursor goes from 5 to 3, then to
    // 0.
    case EditCommand::kWordLeft:
      while (position_ > 0 && !IsWordCharacter(at(position_ - 1))) --position_;
      while (position_ > 0 && IsWordCharacter(at(position_ - 1))) --position_;
      return {};
    case EditCommand::kWordRight:
      while (position_ < text_.size() && IsWordCharacter(at(position_))) ++position_;
      while (position_ < text_.size() && !IsWordCharacter(at(position_))) ++position_;
      return {};
    case EditCommand::kHome:
      position_ = 0;
      return {};
    case EditCommand::kEnd:
      position_ = text_.size();
      return {};
    case EditCommand::kEraseToEnd:
      return EraseFrom(position_);
    case EditCommand::kEraseLine:
      // EraseFrom leaves the cursor alone, so it must be moved here or it would lie beyond the
      // emptied text.
      position_ = 0;
      return EraseFrom(0);
    case EditCommand::kToggleInsert:
      insert_mode_ = !insert_mode_;
      return {};
    case EditCommand::kTab:
      // One to eight spaces: position 5 gives 3, position 8 gives 8.
      return Type(' ', kTabStop - position_ % kTabStop);
    case EditCommand::kBeep:
      return Beeped();
    case EditCommand::kEnter:
    case EditCommand::kBreak:
    case EditCommand::kNothing:
      break;
  }
  return {};
}

}  // namespace vurnu::console
