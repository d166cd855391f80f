// SPDX-License-Identifier: GPL-2.0-or-later
#include "console/line_edit_keys.h"

#include "console/key_polling.h"
#include "machine/pc_keyboard.h"

namespace vurnu::console {
namespace {

// Maps keys to editing commands, for BIOS keys and for redirected bytes. A BIOS key first goes
// through KeyStringFromBiosKey, and the length of the result picks the path: one byte leads to
// FromCharacter, two lead to the table search in FromScanCode. Redirected bytes use FromCharacter
// alone, so they cannot name an extended key. Control codes are written through Ctrl, which
// subtracts 40h from the letter: 'M' is 4Dh and gives 13, Enter.
constexpr std::uint8_t Ctrl(char letter) {
  return static_cast<std::uint8_t>(letter - '@');
}

EditKey Command(EditCommand command) {
  return {command, 0};
}

EditKey FromCharacter(std::uint8_t c) {
  // Codes from the space up, those above 7Fh included, are text; only 0 to 31 reach the switch.
  if (c >= 0x20) return {EditCommand::kType, c};
  switch (c) {
    case Ctrl('C'):
      return Command(EditCommand::kBreak);
    case Ctrl('M'):
      return Command(EditCommand::kEnter);
    case Ctrl('H'):
      return Command(EditCommand::kBackspace);
    // Code 29, and 28 below, do what the arrow keys do; the arrows themselves arrive by scan code.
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
    // Comes only from redirected input: a BIOS key with character 0 is a break, an extended key or
    // dropped before it gets here.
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

using machine::kCtrlHeld;
using machine::kNoModifiers;
using machine::PcKey;
using machine::PcModifiers;

// A row names its key and modifiers; the scan code is derived from them during the search.
struct ExtendedKeyCommand {
  PcKey key;
  PcModifiers modifiers;
  EditCommand command;
};

// The extended keys with a function here; the function keys do nothing.
constexpr ExtendedKeyCommand kExtendedKeyCommands[] = {
    {PcKey::kLeft, kNoModifiers, EditCommand::kLeft},
    {PcKey::kRight, kNoModifiers, EditCommand::kRight},
    {PcKey::kLeft, kCtrlHeld, EditCommand::kWordLeft},
    {PcKey::kRight, kCtrlHeld, EditCommand::kWordRight},
    {PcKey::kHome, kNoModifiers, EditCommand::kHome},
    {PcKey::kEnd, kNoModifiers, EditCommand::kEnd},
    {PcKey::kEnd, kCtrlHeld, EditCommand::kEraseToEnd},
    {PcKey::kInsert, kNoModifiers, EditCommand::kToggleInsert},
    {PcKey::kDelete, kNoModifiers, EditCommand::kDelete},
    {PcKey::kF1, kNoModifiers, EditCommand::kNothing},
    {PcKey::kF2, kNoModifiers, EditCommand::kNothing},
    {PcKey::kF3, kNoModifiers, EditCommand::kNothing},
    {PcKey::kF4, kNoModifiers, EditCommand::kNothing},
    {PcKey::kF5, kNoModifiers, EditCommand::kNothing},
    {PcKey::kF6, kNoModifiers, EditCommand::kNothing},
    {PcKey::kF7, kNoModifiers, EditCommand::kNothing},
    {PcKey::kF8, kNoModifiers, EditCommand::kNothing},
    {PcKey::kF9, kNoModifiers, EditCommand::kNothing},
    {PcKey::kF10, kNoModifiers, EditCommand::kNothing},
    {PcKey::kF11, kNoModifiers, EditCommand::kNothing},
    {PcKey::kF12, kNoModifiers, EditCommand::kNothing},
};

EditKey FromScanCode(std::uint8_t scan_code) {
  for (const ExtendedKeyCommand& entry : kExtendedKeyCommands) {
    // The scan code alone tells the modifiers apart, since Left is 4Bh and Ctrl-Left 73h. The
    // lookup is dereferenced without a test, so a new row needs a combination that has a BIOS key.
    if (machine::BiosKeyOf({entry.key, entry.modifiers})->scan_code == scan_code) {
      return Command(entry.command);
    }
  }
  // Every other key the keyboard services deliver has no function here.
  return Command(EditCommand::kBeep);
}

}  // namespace

EditKey EditKeyFromBiosKey(machine::BiosKey key) {
  // Must come before KeyStringFromBiosKey, which drops this marker; the break would otherwise turn
  // into kNothing.
  if (key.character == 0 && key.scan_code == 0) return Command(EditCommand::kBreak);
  const auto key_string = KeyStringFromBiosKey(key);
  // Dropped extended keys and the lost FDh key do nothing.
  if (!key_string || key_string->empty()) return Command(EditCommand::kNothing);
  // The character cannot be 0, E0h, F0h or FDh here, as none of those gives a one-byte string.
  if (key_string->size() == 1) return FromCharacter(key.character);
  return FromScanCode(static_cast<std::uint8_t>((*key_string)[1]));
}

EditKey EditKeyFromInputByte(std::uint8_t byte) {
  // This path bypasses KeyStringFromBiosKey, where the keyboard's FDh is lost, so the same rule is
  // applied here. E0h and F0h are different: as bytes they are typed, while from the keyboard they
  // announce an extended key.
  if (byte == 0xFD) return Command(EditCommand::kNothing);
  return FromCharacter(byte);
}

}  // namespace vurnu::console
