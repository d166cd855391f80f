// SPDX-License-Identifier: GPL-2.0-or-later
#include "machine/pc_keyboard.h"

#include <array>

namespace vurnu::machine {
namespace {

using Form = std::optional<BiosKey>;
// Marks a combination that stores nothing. It differs from a stored pair of zeros: Key(0, 0) is a
// real entry for the buffer, kNoKey is none.
constexpr Form kNoKey = std::nullopt;

// Takes ints so that chars, sums and table constants all fit without casts at the call; both
// values are cut to a byte, so they must lie in 0 to 255.
constexpr Form Key(int character, int scan_code) {
  return BiosKey{static_cast<std::uint8_t>(character), static_cast<std::uint8_t>(scan_code)};
}

// The grey keys of an enhanced keyboard carry this character instead of 0.
constexpr int kGrey = 0xE0;

// One key: its name, its scan code and what the BIOS stores for it alone, with Shift, with
// Ctrl and with Alt (IBM's tables for the enhanced keyboard, US layout).
struct KeyRow {
  // Must equal the row's index in kRows, since rows are looked up by position and not by searching
  // for the key.
  PcKey key;
  // Matched exactly by KeyNamed, so it must be unique; for letters and digits its first character
  // is also the source of the characters typed.
  std::string_view name;
  // The key's own code, which a stored form need not repeat: F11 has 0x57 here but stores 0x85
  // when pressed alone.
  std::uint8_t scan_code;
  Form plain;
  Form shift;
  Form ctrl;
  Form alt;
};

// A key of the typewriter block: its character alone and with Shift, its Ctrl form where it
// has one, and Alt's extended key.
constexpr KeyRow Typewriter(PcKey key, std::string_view name, int scan_code, int plain, int shifted,
                            Form ctrl, int alt_scan_code) {
  // The Ctrl form arrives ready-made because some keys have none, while Alt takes only a code,
  // always paired with character 0: Alt with the digit 1 becomes (0, 0x78).
  return {key,
          name,
          static_cast<std::uint8_t>(scan_code),
          Key(plain, scan_code),
          Key(shifted, scan_code),
          ctrl,
          Key(0, alt_scan_code)};
}

constexpr KeyRow Letter(PcKey key, std::string_view name, int scan_code) {
  const int upper = static_cast<unsigned char>(name[0]);
  return Typewriter(key, name, scan_code, upper - 'A' + 'a', upper, Key(upper - 'A' + 1, scan_code),
                    scan_code);
}

constexpr KeyRow Digit(PcKey key, std::string_view name, int scan_code, char shifted, Form ctrl,
                       int alt_scan_code) {
  // The digit typed is the name's first character. Alt needs a code of its own here: the key 1 has
  // scan code 0x02, but its Alt form carries 0x78.
  return Typewriter(key, name, scan_code, name[0], shifted, ctrl, alt_scan_code);
}

// A sign: Alt gives the key's own scan code.
constexpr KeyRow Sign(PcKey key, std::string_view name, int scan_code, char plain, char shifted,
                      Form ctrl) {
  return Typewriter(key, name, scan_code, plain, shifted, ctrl, scan_code);
}

constexpr KeyRow FunctionRow(PcKey key, std::string_view name, int scan_code, int plain_code,
                             int shift_code, int ctrl_code, int alt_code) {
  // Each form has its own code and character 0, so the modifier shows only in the code: F1 stores
  // 0x3B alone, 0x54 with Shift, 0x5E with Ctrl and 0x68 with Alt.
  return {key,
          name,
          static_cast<std::uint8_t>(scan_code),
          Key(0, plain_code),
          Key(0, shift_code),
          Key(0, ctrl_code),
          Key(0, alt_code)};
}

// A grey cursor or editing key: E0h with its scan code, Shift changing nothing.
constexpr KeyRow Grey(PcKey key, std::string_view name, int scan_code, int ctrl_code,
                      int alt_code) {
  // Ctrl keeps the E0h mark but Alt drops it to 0: Up gives (0xE0, 0x48) alone, (0xE0, 0x8D) with
  // Ctrl and (0, 0x98) with Alt.
  return {key,
          name,
          static_cast<std::uint8_t>(scan_code),
          Key(kGrey, scan_code),
          Key(kGrey, scan_code),
          Key(kGrey, ctrl_code),
          Key(0, alt_code)};
}

// A keypad key of the cursor block: the cursor key alone, its digit with Shift (or Num Lock);
// Alt on the keypad enters a character code, which stores nothing here.
constexpr KeyRow KeypadRow(PcKey key, std::string_view name, int scan_code, Form plain,
                           char shifted, int ctrl_code) {
  // The plain form is passed whole because Keypad5 has no cursor function and stores nothing
  // alone, yet still types '5' with Shift.
  return {key,
          name,
          static_cast<std::uint8_t>(scan_code),
          plain,
          Key(shifted, scan_code),
          Key(0, ctrl_code),
          kNoKey};
}

constexpr KeyRow Break(PcKey key, std::string_view name, int scan_code) {
  // Only Ctrl stores something, and that pair of zeros counts as a key: BiosKeyOf returns a filled
  // optional for it, not nullopt.
  return {key, name, static_cast<std::uint8_t>(scan_code), kNoKey, kNoKey, Key(0, 0), kNoKey};
}

using enum PcKey;

// In the order of PcKey.
constexpr std::array<KeyRow, kPcKeyCount> kRows = {{
    Letter(kA, "A", 0x1E),
    Letter(kB, "B", 0x30),
    Letter(kC, "C", 0x2E),
    Letter(kD, "D", 0x20),
    Letter(kE, "E", 0x12),
    Letter(kF, "F", 0x21),
    Letter(kG, "G", 0x22),
    Letter(kH, "H", 0x23),
    Letter(kI, "I", 0x17),
    Letter(kJ, "J", 0x24),
    Letter(kK, "K", 0x25),
    Letter(kL, "L", 0x26),
    Letter(kM, "M", 0x32),
    Letter(kN, "N", 0x31),
    Letter(kO, "O", 0x18),
    Letter(kP, "P", 0x19),
    Letter(kQ, "Q", 0x10),
    Letter(kR, "R", 0x13),
    Letter(kS, "S", 0x1F),
    Letter(kT, "T", 0x14),
    Letter(kU, "U", 0x16),
    Letter(kV, "V", 0x2F),
    Letter(kW, "W", 0x11),
    Letter(kX, "X", 0x2D),
    Letter(kY, "Y", 0x15),
    Letter(kZ, "Z", 0x2C),
    Digit(kDigit0, "0", 0x0B, ')', kNoKey, 0x81),
    Digit(kDigit1, "1", 0x02, '!', kNoKey, 0x78),
    Digit(kDigit2, "2", 0x03, '@', Key(0, 0x03), 0x79),
    Digit(kDigit3, "3", 0x04, '#', kNoKey, 0x7A),
    Digit(kDigit4, "4", 0x05, '$', kNoKey, 0x7B),
    Digit(kDigit5, "5", 0x06, '%', kNoKey, 0x7C),
    Digit(kDigit6, "6", 0x07, '^', Key(0x1E, 0x07), 0x7D),
    Digit(kDigit7, "7", 0x08, '&', kNoKey, 0x7E),
    Digit(kDigit8, "8", 0x09, '*', kNoKey, 0x7F),
    Digit(kDigit9, "9", 0x0A, '(', kNoKey, 0x80),
    {kEscape, "Esc", 0x01, Key(0x1B, 0x01), Key(0x1B, 0x01), Key(0x1B, 0x01), Key(0, 0x01)},
    {kMinus, "Minus", 0x0C, Key('-', 0x0C), Key('_', 0x0C), Key(0x1F, 0x0C), Key(0, 0x82)},
    {kEquals, "Equals", 0x0D, Key('=', 0x0D), Key('+', 0x0D), kNoKey, Key(0, 0x83)},
    {kBackspace, "Backspace", 0x0E, Key(0x08, 0x0E), Key(0x08, 0x0E), Key(0x7F, 0x0E),
     Key(0, 0x0E)},
    {kTab, "Tab", 0x0F, Key(0x09, 0x0F), Key(0, 0x0F), Key(0, 0x94), Key(0, 0xA5)},
    Sign(kLeftBracket, "LeftBracket", 0x1A, '[', '{', Key(0x1B, 0x1A)),
    Sign(kRightBracket, "RightBracket", 0x1B, ']', '}', Key(0x1D, 0x1B)),
    {kEnter, "Enter", 0x1C, Key(0x0D, 0x1C), Key(0x0D, 0x1C), Key(0x0A, 0x1C), Key(0, 0x1C)},
    Sign(kSemicolon, "Semicolon", 0x27, ';', ':', kNoKey),
    Sign(kApostrophe, "Apostrophe", 0x28, '\'', '"', kNoKey),
    Sign(kGrave, "Grave", 0x29, '`', '~', kNoKey),
    Sign(kBackslash, "Backslash", 0x2B, '\\', '|', Key(0x1C, 0x2B)),
    Sign(kComma, "Comma", 0x33, ',', '<', kNoKey),
    Sign(kPeriod, "Period", 0x34, '.', '>', kNoKey),
    Sign(kSlash, "Slash", 0x35, '/', '?', kNoKey),
    {kSpace, "Space", 0x39, Key(' ', 0x39), Key(' ', 0x39), Key(' ', 0x39), Key(' ', 0x39)},
    {kNonUsBackslash, "NonUsBackslash", 0x56, Key('\\', 0x56), Key('|', 0x56), kNoKey, kNoKey},
    FunctionRow(kF1, "F1", 0x3B, 0x3B, 0x54, 0x5E, 0x68),
    FunctionRow(kF2, "F2", 0x3C, 0x3C, 0x55, 0x5F, 0x69),
    FunctionRow(kF3, "F3", 0x3D, 0x3D, 0x56, 0x60, 0x6A),
    FunctionRow(kF4, "F4", 0x3E, 0x3E, 0x57, 0x61, 0x6B),
    FunctionRow(kF5, "F5", 0x3F, 0x3F, 0x58, 0x62, 0x6C),
    FunctionRow(kF6, "F6", 0x40, 0x40, 0x59, 0x63, 0x6D),
    FunctionRow(kF7, "F7", 0x41, 0x41, 0x5A, 0x64, 0x6E),
    FunctionRow(kF8, "F8", 0x42, 0x42, 0x5B, 0x65, 0x6F),
    FunctionRow(kF9, "F9", 0x43, 0x43, 0x5C, 0x66, 0x70),
    FunctionRow(kF10, "F10", 0x44, 0x44, 0x5D, 0x67, 0x71),
    FunctionRow(kF11, "F11", 0x57, 0x85, 0x87, 0x89, 0x8B),
    FunctionRow(kF12, "F12", 0x58, 0x86, 0x88, 0x8A, 0x8C),
    Grey(kInsert, "Ins", 0x52, 0x92, 0xA2),
    Grey(kDelete, "Del", 0x53, 0x93, 0xA3),
    Grey(kHome, "Home", 0x47, 0x77, 0x97),
    Grey(kEnd, "End", 0x4F, 0x75, 0x9F),
    Grey(kPageUp, "PgUp", 0x49, 0x84, 0x99),
    Grey(kPageDown, "PgDn", 0x51, 0x76, 0xA1),
    Grey(kUp, "Up", 0x48, 0x8D, 0x98),
    Grey(kDown, "Down", 0x50, 0x91, 0xA0),
    Grey(kLeft, "Left", 0x4B, 0x73, 0x9B),
    Grey(kRight, "Right", 0x4D, 0x74, 0x9D),
    KeypadRow(kKeypad0, "Keypad0", 0x52, Key(0, 0x52), '0', 0x92),
    KeypadRow(kKeypad1, "Keypad1", 0x4F, Key(0, 0x4F), '1', 0x75),
    KeypadRow(kKeypad2, "Keypad2", 0x50, Key(0, 0x50), '2', 0x91),
    KeypadRow(kKeypad3, "Keypad3", 0x51, Key(0, 0x51), '3', 0x76),
    KeypadRow(kKeypad4, "Keypad4", 0x4B, Key(0, 0x4B), '4', 0x73),
    KeypadRow(kKeypad5, "Keypad5", 0x4C, kNoKey, '5', 0x8F),
    KeypadRow(kKeypad6, "Keypad6", 0x4D, Key(0, 0x4D), '6', 0x74),
    KeypadRow(kKeypad7, "Keypad7", 0x47, Key(0, 0x47), '7', 0x77),
    KeypadRow(kKeypad8, "Keypad8", 0x48, Key(0, 0x48), '8', 0x8D),
    KeypadRow(kKeypad9, "Keypad9", 0x49, Key(0, 0x49), '9', 0x84),
    KeypadRow(kKeypadPeriod, "KeypadPeriod", 0x53, Key(0, 0x53), '.', 0x93),
    {kKeypadPlus, "KeypadPlus", 0x4E, Key('+', 0x4E), Key('+', 0x4E), Key(0, 0x90), Key(0, 0x4E)},
    {kKeypadMinus, "KeypadMinus", 0x4A, Key('-', 0x4A), Key('-', 0x4A), Key(0, 0x8E), Key(0, 0x4A)},
    {kKeypadMultiply, "KeypadMultiply", 0x37, Key('*', 0x37), Key('*', 0x37), Key(0, 0x96),
     Key(0, 0x37)},
    {kKeypadDivide, "KeypadDivide", 0x35, Key('/', kGrey), Key('/', kGrey), Key(0, 0x95),
     Key(0, 0xA4)},
    {kKeypadEnter, "KeypadEnter", 0x1C, Key(0x0D, kGrey), Key(0x0D, kGrey), Key(0x0A, kGrey),
     Key(0, 0xA6)},
    {kPrintScreen, "PrtSc", 0x37, kNoKey, kNoKey, Key(0, 0x72), kNoKey},
    Break(kScrollLock, "ScrollLock", 0x46),
    Break(kPause, "Break", 0x45),
}};

// Also catches a row left out of the table: the array's last element would then be zero-filled,
// with key kA at an index other than 0.
constexpr bool RowsInKeyOrder() {
  for (std::size_t i = 0; i < kRows.size(); ++i) {
    if (static_cast<std::size_t>(kRows[i].key) != i) return false;
  }
  return true;
}
// RowOf indexes without looking at the key, so a row out of place would silently give one key
// another's codes; this stops the build instead.
static_assert(RowsInKeyOrder());

// No range check: the key must be one of the enumerators. The reference points into the constant
// table and stays valid for the whole run.
const KeyRow& RowOf(PcKey key) {
  return kRows[static_cast<std::size_t>(key)];
}

// Num Lock swaps the keypad's digits with its cursor keys.
bool NumLockSwaps(PcKey key) {
  // Relies on kKeypad0 to kKeypad9 being consecutive in PcKey. The keypad's operators and Enter
  // are left out, as their plain and Shift forms are the same.
  return (key >= kKeypad0 && key <= kKeypad9) || key == kKeypadPeriod;
}

// The keys a character is typed on: the typewriter block, without the 102nd key, whose
// characters the block has already.
constexpr std::size_t kTypewriterRows = static_cast<std::size_t>(kNonUsBackslash);

}  // namespace

// The first modifier in the order Alt, Ctrl, Shift picks the column, and an empty form there is
// final: Ctrl and Alt with Keypad7 store nothing, although the Ctrl form exists.
std::optional<BiosKey> BiosKeyOf(KeyStroke stroke) {
  const KeyRow& row = RowOf(stroke.key);
  const PcModifiers& m = stroke.modifiers;
  if (m.alt) return row.alt;
  if (m.ctrl) return row.ctrl;
  // Num Lock inverts Shift for the keys it swaps, so the two cancel out: Keypad7 with Num Lock
  // gives '7', with Num Lock and Shift the cursor form (0, 0x47). For other keys Num Lock is
  // ignored.
  const bool shifted = NumLockSwaps(stroke.key) && m.num_lock ? !m.shift : m.shift;
  return shifted ? row.shift : row.plain;
}

// Ignores modifiers and gives the key's own code, which for function keys can differ from the
// stored one; use BiosKeyOf for what goes into the buffer.
std::uint8_t ScanCodeOf(PcKey key) {
  return RowOf(key).scan_code;
}

// Searches the table backwards, from character to key, in three passes; within a pass the earliest
// row wins. Alt forms are not searched.
std::optional<KeyStroke> StrokeTyping(std::uint8_t character) {
  // Character 0 in the table means an extended key, not a typed one. Without this test the Shift
  // pass would answer 0 with Shift-Tab, stored as (0, 0x0F).
  if (character == 0) return std::nullopt;
  // Unshifted first, so Backspace and Tab win over Ctrl-H and Ctrl-I, and the letters before
  // Enter, so Ctrl-J stays Ctrl-J.
  const auto types = [&](const Form& form) { return form && form->character == character; };
  for (std::size_t i = 0; i < kTypewriterRows; ++i) {
    if (types(kRows[i].plain)) return KeyStroke{kRows[i].key, {}};
  }
  // Reached only when no key types the character alone: 'A' fails above and is found here in the
  // first row, as Shift with kA.
  for (std::size_t i = 0; i < kTypewriterRows; ++i) {
    if (types(kRows[i].shift)) return KeyStroke{kRows[i].key, {.shift = true}};
  }
  // Leaves the control characters without a key of their own: 3 becomes Ctrl-C and 0x7F
  // Ctrl-Backspace, while 0x0D and 0x1B were already taken by Enter and Esc alone.
  for (std::size_t i = 0; i < kTypewriterRows; ++i) {
    if (types(kRows[i].ctrl)) return KeyStroke{kRows[i].key, {.ctrl = true}};
  }
  // Bytes from 0x80 up end here. The E0h of the grey keys is no match either, because their rows
  // lie beyond kTypewriterRows.
  return std::nullopt;
}

// Goes from character to stroke and back to the stored pair, so the scan code comes from the same
// table as a real key press: 'A' gives (0x41, 0x1E).
BiosKey CharacterKey(std::uint8_t character) {
  if (const auto stroke = StrokeTyping(character)) {
    if (const auto key = BiosKeyOf(*stroke)) return *key;
  }
  // Character 0 also lands here and comes back as (0, 0), the same pair as Ctrl-Break.
  return {character, 0};
}

// Compares exactly, case included: "Up" is found, "up" is not. Keypad keys need their full name,
// as "1" means the digit row and "Keypad1" the keypad.
std::optional<PcKey> KeyNamed(std::string_view name) {
  for (const KeyRow& row : kRows) {
    if (row.name == name) return row.key;
  }
  return std::nullopt;
}

}  // namespace vurnu::machine
