// SPDX-License-Identifier: GPL-2.0-or-later
// The PC's keyboard: every key it has, and the (character, scan code) pair its BIOS stores in
// the type-ahead buffer for each key alone and with Shift, Ctrl or Alt (the enhanced keyboard
// services: the grey cursor block marked with E0h, F11 and F12, the Alt and Ctrl forms of the
// editing keys).
//
// This is the one place that knows scan codes. A front-end translates what its host reports (a
// physical key, the modifiers held, the text typed) into keys and strokes here; the key script,
// the key polling and the line editor name keys, never numbers.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "machine/keyboard_buffer.h"

namespace vurnu::machine {

// The keys by what they are. Letters, digits and function keys are in order, so that
// LetterKey, DigitKey and FunctionKey can count.
// clang-format off
enum class PcKey : std::uint8_t {
  kA, kB, kC, kD, kE, kF, kG, kH, kI, kJ, kK, kL, kM,
  kN, kO, kP, kQ, kR, kS, kT, kU, kV, kW, kX, kY, kZ,
  kDigit0, kDigit1, kDigit2, kDigit3, kDigit4, kDigit5, kDigit6, kDigit7, kDigit8, kDigit9,
  kEscape, kMinus, kEquals, kBackspace, kTab, kLeftBracket, kRightBracket, kEnter,
  kSemicolon, kApostrophe, kGrave, kBackslash, kComma, kPeriod, kSlash, kSpace,
  kNonUsBackslash,  // the 102nd key, left of Z on European keyboards
  kF1, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10, kF11, kF12,
  // The grey cursor and editing block.
  kInsert, kDelete, kHome, kEnd, kPageUp, kPageDown, kUp, kDown, kLeft, kRight,
  // The numeric keypad.
  kKeypad0, kKeypad1, kKeypad2, kKeypad3, kKeypad4,
  kKeypad5, kKeypad6, kKeypad7, kKeypad8, kKeypad9,
  kKeypadPeriod, kKeypadPlus, kKeypadMinus, kKeypadMultiply, kKeypadDivide, kKeypadEnter,
  kPrintScreen, kScrollLock, kPause,
};
// clang-format on

inline constexpr int kPcKeyCount = static_cast<int>(PcKey::kPause) + 1;

// The modifiers as the PC's BIOS reads them. Alt counts before Ctrl and Ctrl before Shift, as
// the BIOS checks them; Num Lock swaps the keypad's digits and cursor keys, as Shift does.
struct PcModifiers {
  bool shift = false;
  bool ctrl = false;
  bool alt = false;
  bool num_lock = false;
  friend bool operator==(const PcModifiers&, const PcModifiers&) = default;
};

inline constexpr PcModifiers kNoModifiers{};
inline constexpr PcModifiers kShiftHeld{.shift = true};
inline constexpr PcModifiers kCtrlHeld{.ctrl = true};
inline constexpr PcModifiers kAltHeld{.alt = true};

// A key with the modifiers held while it goes down.
struct KeyStroke {
  PcKey key;
  PcModifiers modifiers;
  friend bool operator==(const KeyStroke&, const KeyStroke&) = default;
};

// `letter` A-Z (either case), `digit` 0-9, `number` 1-12.
constexpr PcKey LetterKey(char letter) {
  const char upper = letter >= 'a' ? static_cast<char>(letter - 'a' + 'A') : letter;
  return static_cast<PcKey>(static_cast<int>(PcKey::kA) + (upper - 'A'));
}
constexpr PcKey DigitKey(int digit) {
  return static_cast<PcKey>(static_cast<int>(PcKey::kDigit0) + digit);
}
constexpr PcKey FunctionKey(int number) {
  return static_cast<PcKey>(static_cast<int>(PcKey::kF1) + number - 1);
}

// What the BIOS stores for the stroke; nullopt when it stores nothing (Ctrl with most digits,
// Alt on the keypad, Pause alone, ...). Ctrl with Pause or Scroll Lock is Ctrl-Break, (0, 0).
std::optional<BiosKey> BiosKeyOf(KeyStroke stroke);

// The key's scan code, the one a character typed on it carries into the buffer.
std::uint8_t ScanCodeOf(PcKey key);

// The stroke on a US keyboard's typewriter block that types `character` (a capital letter with
// Shift, a control character with Ctrl); nullopt for characters no key has, and for 0.
std::optional<KeyStroke> StrokeTyping(std::uint8_t character);

// A typed character as the buffer holds it: with its key's scan code where a US keyboard has
// the character, else with scan code 0.
BiosKey CharacterKey(std::uint8_t character);

// The key of a name: "A", "Up", "F1", "PgUp", "Break", ...
std::optional<PcKey> KeyNamed(std::string_view name);

}  // namespace vurnu::machine
