// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/browser/page_keys.h"

#include "machine/cp437.h"

namespace vurnu::frontend {
namespace {

using machine::PcKey;

struct CodeKey {
  std::string_view code;
  PcKey key;
};

// The PC keys at the places KeyboardEvent.code names that are not a letter, a digit or a
// function key (those are counted).
constexpr CodeKey kCodeKeys[] = {
    {"Escape", PcKey::kEscape},
    {"Minus", PcKey::kMinus},
    {"Equal", PcKey::kEquals},
    {"Backspace", PcKey::kBackspace},
    {"Tab", PcKey::kTab},
    {"BracketLeft", PcKey::kLeftBracket},
    {"BracketRight", PcKey::kRightBracket},
    {"Enter", PcKey::kEnter},
    {"Semicolon", PcKey::kSemicolon},
    {"Quote", PcKey::kApostrophe},
    {"Backquote", PcKey::kGrave},
    {"Backslash", PcKey::kBackslash},
    {"Comma", PcKey::kComma},
    {"Period", PcKey::kPeriod},
    {"Slash", PcKey::kSlash},
    {"Space", PcKey::kSpace},
    {"IntlBackslash", PcKey::kNonUsBackslash},
    {"Insert", PcKey::kInsert},
    {"Delete", PcKey::kDelete},
    {"Home", PcKey::kHome},
    {"End", PcKey::kEnd},
    {"PageUp", PcKey::kPageUp},
    {"PageDown", PcKey::kPageDown},
    {"ArrowUp", PcKey::kUp},
    {"ArrowDown", PcKey::kDown},
    {"ArrowLeft", PcKey::kLeft},
    {"ArrowRight", PcKey::kRight},
    {"NumpadDecimal", PcKey::kKeypadPeriod},
    {"NumpadAdd", PcKey::kKeypadPlus},
    {"NumpadSubtract", PcKey::kKeypadMinus},
    {"NumpadMultiply", PcKey::kKeypadMultiply},
    {"NumpadDivide", PcKey::kKeypadDivide},
    {"NumpadEnter", PcKey::kKeypadEnter},
    {"PrintScreen", PcKey::kPrintScreen},
    {"ScrollLock", PcKey::kScrollLock},
    {"Pause", PcKey::kPause},
};

// The number after `prefix` in `code` ("F12" → 12), when `code` is the prefix and 1 or 2
// digits.
std::optional<int> NumberAfter(std::string_view code, std::string_view prefix) {
  if (!code.starts_with(prefix)) return std::nullopt;
  const std::string_view digits = code.substr(prefix.size());
  if (digits.empty() || digits.size() > 2) return std::nullopt;
  int number = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
  }
  return number;
}

// The one character `key` holds, or nothing for a key's name ("Enter", "Dead", ...).
std::optional<char32_t> SingleCharacter(std::string_view key) {
  std::size_t consumed = 0;
  const std::optional<char32_t> character = machine::DecodeUtf8(key, consumed);
  if (!character || consumed != key.size()) return std::nullopt;
  return character;
}

}  // namespace

std::optional<PcKey> PcKeyAtCode(std::string_view code) {
  if (code.size() == 4 && code.starts_with("Key") && code[3] >= 'A' && code[3] <= 'Z') {
    return machine::LetterKey(code[3]);
  }
  if (const auto digit = NumberAfter(code, "Digit"); digit && *digit <= 9) {
    return machine::DigitKey(*digit);
  }
  if (const auto digit = NumberAfter(code, "Numpad"); digit && *digit <= 9) {
    return static_cast<PcKey>(static_cast<int>(PcKey::kKeypad0) + *digit);
  }
  if (const auto number = NumberAfter(code, "F"); number && *number >= 1 && *number <= 12) {
    return machine::FunctionKey(*number);
  }
  for (const CodeKey& entry : kCodeKeys) {
    if (entry.code == code) return entry.key;
  }
  return std::nullopt;
}

std::vector<machine::BiosKey> KeysOfKeyDown(std::string_view code, std::string_view key,
                                            HostModifiers modifiers) {
  const std::optional<PcKey> pc_key = PcKeyAtCode(code);
  const std::optional<char32_t> character = SingleCharacter(key);
  // Alone, with Shift, with AltGr (or Ctrl and Alt together, AltGr on some systems) the key
  // types the character the layout gives; with Ctrl or Alt it types the PC's combination.
  if (character && modifiers.ctrl == modifiers.alt) {
    return KeysOfText(key, pc_key ? machine::ScanCodeOf(*pc_key) : std::uint8_t{0});
  }
  if (!pc_key) return {};
  std::optional<char> layout_letter;
  if (character && *character < 0x80) {
    const auto ascii = static_cast<char>(*character);
    if ((ascii >= 'a' && ascii <= 'z') || (ascii >= 'A' && ascii <= 'Z')) layout_letter = ascii;
  }
  if (const auto typed = KeyTypedWithoutText(*pc_key, layout_letter, modifiers)) return {*typed};
  return {};
}

std::vector<machine::BiosKey> KeysOfTypedText(std::string_view utf8) {
  std::vector<machine::BiosKey> keys;
  for (const machine::BiosKey key : KeysOfText(utf8, 0)) {
    keys.push_back(machine::CharacterKey(key.character));
  }
  return keys;
}

}  // namespace vurnu::frontend
