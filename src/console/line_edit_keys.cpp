// SPDX-License-Identifier: GPL-2.0-or-later
#include "console/line_edit_keys.h"

#include "console/key_polling.h"

namespace vurnu::console {
namespace {

constexpr std::uint8_t Ctrl(char letter) {
  return static_cast<std::uint8_t>(letter - '@');
}

EditKey Command(EditCommand command) {
  return {command, 0};
}

EditKey FromCharacter(std::uint8_t c) {
  if (c >= 0x20) return {EditCommand::kType, c};
  switch (c) {
    case Ctrl('C'):
      return Command(EditCommand::kBreak);
    case Ctrl('M'):
      return Command(EditCommand::kEnter);
    case Ctrl('H'):
      return Command(EditCommand::kBackspace);
    case Ctrl(']'):
      return Command(EditCommand::kLeft);
    case Ctrl('\\'):
      return Command(EditCommand::kRight);
    case Ctrl('B'):
      return Command(EditCommand::kWordLeft);
    case Ctrl('F'):
      return Command(EditCommand::kWordRight);
    case Ctrl('K'):
      return Command(EditCommand::kHome);
    case Ctrl('N'):
      return Command(EditCommand::kEnd);
    case Ctrl('E'):
      return Command(EditCommand::kEraseToEnd);
    case Ctrl('['):  // Esc
    case Ctrl('U'):
      return Command(EditCommand::kEraseLine);
    case Ctrl('R'):
      return Command(EditCommand::kToggleInsert);
    case Ctrl('I'):  // Tab
      return Command(EditCommand::kTab);
    case Ctrl('J'):
    case Ctrl('T'):
    case 0:
      return Command(EditCommand::kNothing);
    case Ctrl('^'):
    case Ctrl('_'):
    case Ctrl('G'):
    case Ctrl('L'):
      return Command(EditCommand::kBeep);
    default:
      // Ctrl-A, D, O, P, Q, S and V to Z are typed as their glyphs.
      return {EditCommand::kType, c};
  }
}

EditKey FromScanCode(std::uint8_t scan_code) {
  switch (scan_code) {
    case 0x4B:
      return Command(EditCommand::kLeft);
    case 0x4D:
      return Command(EditCommand::kRight);
    case 0x73:
      return Command(EditCommand::kWordLeft);
    case 0x74:
      return Command(EditCommand::kWordRight);
    case 0x47:
      return Command(EditCommand::kHome);
    case 0x4F:
      return Command(EditCommand::kEnd);
    case 0x75:
      return Command(EditCommand::kEraseToEnd);
    case 0x52:
      return Command(EditCommand::kToggleInsert);
    case 0x53:
      return Command(EditCommand::kDelete);
    case 0x85:  // F11
    case 0x86:  // F12
      return Command(EditCommand::kNothing);
    default:
      if (scan_code >= 0x3B && scan_code <= 0x44) return Command(EditCommand::kNothing);  // F1-F10
      // Every other key the keyboard services deliver has no function here.
      return Command(EditCommand::kBeep);
  }
}

}  // namespace

EditKey EditKeyFromBiosKey(machine::BiosKey key) {
  if (key.character == 0 && key.scan_code == 0) return Command(EditCommand::kBreak);
  const auto key_string = KeyStringFromBiosKey(key);
  // Dropped extended keys and the lost FDh key do nothing.
  if (!key_string || key_string->empty()) return Command(EditCommand::kNothing);
  if (key_string->size() == 1) return FromCharacter(key.character);
  return FromScanCode(static_cast<std::uint8_t>((*key_string)[1]));
}

EditKey EditKeyFromInputByte(std::uint8_t byte) {
  if (byte == 0xFD) return Command(EditCommand::kNothing);
  return FromCharacter(byte);
}

}  // namespace vurnu::console
