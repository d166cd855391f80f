// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/text/text_keys.h"

#include "machine/cp437.h"
#include "machine/pc_keyboard.h"

namespace vurnu::frontend {
namespace {

constexpr char kEscCharacter = '\x1B';

machine::BiosKey Press(machine::PcKey key) {
  return *machine::BiosKeyOf({key, {}});
}

}  // namespace

std::vector<machine::BiosKey> KeysOfTextLine(std::string_view line, bool reading_a_line) {
  std::vector<machine::BiosKey> keys;
  if (line.empty()) return {Press(machine::PcKey::kEnter)};
  while (!line.empty()) {
    if (line.starts_with("\\e") || line.front() == kEscCharacter) {
      keys.push_back(Press(machine::PcKey::kEscape));
      line.remove_prefix(line.front() == kEscCharacter ? 1 : 2);
      continue;
    }
    if (line.starts_with("\\\\")) {
      keys.push_back(machine::CharacterKey('\\'));
      line.remove_prefix(2);
      continue;
    }
    std::size_t used = 1;
    const std::optional<char32_t> character = machine::DecodeUtf8(line, used);
    line.remove_prefix(used);
    // What the code page lacks, and the other control characters, type nothing: a terminal
    // has edited the line with them already.
    if (!character || *character < 0x20 || *character == 0x7F) continue;
    if (const std::optional<std::uint8_t> code = machine::UnicodeToCp437(*character)) {
      keys.push_back(machine::CharacterKey(*code));
    }
  }
  if (reading_a_line) keys.push_back(Press(machine::PcKey::kEnter));
  return keys;
}

std::vector<std::string> TextLineReader::Feed(std::string_view bytes) {
  std::vector<std::string> lines;
  for (const char byte : bytes) {
    const bool newline_after_return = byte == '\n' && after_carriage_return_;
    after_carriage_return_ = byte == '\r';
    if (newline_after_return) continue;  // the CR ended the line already
    if (byte == '\n' || byte == '\r') {
      lines.push_back(std::move(kept_));
      kept_.clear();
    } else {
      kept_.push_back(byte);
    }
  }
  return lines;
}

std::vector<std::string> TextLineReader::Finish() {
  if (kept_.empty()) return {};
  std::vector<std::string> lines{std::move(kept_)};
  kept_.clear();
  return lines;
}

}  // namespace vurnu::frontend
