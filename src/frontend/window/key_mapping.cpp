// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/window/key_mapping.h"

#include <array>

#include "machine/cp437.h"

namespace vurnu::frontend {
namespace {

using machine::BiosKey;

// An enhanced keyboard marks the grey cursor block with this character; the keypad gives 0.
constexpr std::uint8_t kGreyKeyCharacter = 0xE0;

struct PositionScan {
  SDL_Scancode scancode;
  std::uint8_t pc_scan;
};

// PC scan codes (set 1) by key position on a US keyboard.
constexpr PositionScan kPositionScans[] = {
    {SDL_SCANCODE_ESCAPE, 0x01},
    {SDL_SCANCODE_1, 0x02},
    {SDL_SCANCODE_2, 0x03},
    {SDL_SCANCODE_3, 0x04},
    {SDL_SCANCODE_4, 0x05},
    {SDL_SCANCODE_5, 0x06},
    {SDL_SCANCODE_6, 0x07},
    {SDL_SCANCODE_7, 0x08},
    {SDL_SCANCODE_8, 0x09},
    {SDL_SCANCODE_9, 0x0A},
    {SDL_SCANCODE_0, 0x0B},
    {SDL_SCANCODE_MINUS, 0x0C},
    {SDL_SCANCODE_EQUALS, 0x0D},
    {SDL_SCANCODE_BACKSPACE, 0x0E},
    {SDL_SCANCODE_TAB, 0x0F},
    {SDL_SCANCODE_Q, 0x10},
    {SDL_SCANCODE_W, 0x11},
    {SDL_SCANCODE_E, 0x12},
    {SDL_SCANCODE_R, 0x13},
    {SDL_SCANCODE_T, 0x14},
    {SDL_SCANCODE_Y, 0x15},
    {SDL_SCANCODE_U, 0x16},
    {SDL_SCANCODE_I, 0x17},
    {SDL_SCANCODE_O, 0x18},
    {SDL_SCANCODE_P, 0x19},
    {SDL_SCANCODE_LEFTBRACKET, 0x1A},
    {SDL_SCANCODE_RIGHTBRACKET, 0x1B},
    {SDL_SCANCODE_RETURN, 0x1C},
    {SDL_SCANCODE_A, 0x1E},
    {SDL_SCANCODE_S, 0x1F},
    {SDL_SCANCODE_D, 0x20},
    {SDL_SCANCODE_F, 0x21},
    {SDL_SCANCODE_G, 0x22},
    {SDL_SCANCODE_H, 0x23},
    {SDL_SCANCODE_J, 0x24},
    {SDL_SCANCODE_K, 0x25},
    {SDL_SCANCODE_L, 0x26},
    {SDL_SCANCODE_SEMICOLON, 0x27},
    {SDL_SCANCODE_APOSTROPHE, 0x28},
    {SDL_SCANCODE_GRAVE, 0x29},
    {SDL_SCANCODE_BACKSLASH, 0x2B},
    {SDL_SCANCODE_Z, 0x2C},
    {SDL_SCANCODE_X, 0x2D},
    {SDL_SCANCODE_C, 0x2E},
    {SDL_SCANCODE_V, 0x2F},
    {SDL_SCANCODE_B, 0x30},
    {SDL_SCANCODE_N, 0x31},
    {SDL_SCANCODE_M, 0x32},
    {SDL_SCANCODE_COMMA, 0x33},
    {SDL_SCANCODE_PERIOD, 0x34},
    {SDL_SCANCODE_SLASH, 0x35},
    {SDL_SCANCODE_KP_MULTIPLY, 0x37},
    {SDL_SCANCODE_SPACE, 0x39},
    {SDL_SCANCODE_KP_7, 0x47},
    {SDL_SCANCODE_KP_8, 0x48},
    {SDL_SCANCODE_KP_9, 0x49},
    {SDL_SCANCODE_KP_MINUS, 0x4A},
    {SDL_SCANCODE_KP_4, 0x4B},
    {SDL_SCANCODE_KP_5, 0x4C},
    {SDL_SCANCODE_KP_6, 0x4D},
    {SDL_SCANCODE_KP_PLUS, 0x4E},
    {SDL_SCANCODE_KP_1, 0x4F},
    {SDL_SCANCODE_KP_2, 0x50},
    {SDL_SCANCODE_KP_3, 0x51},
    {SDL_SCANCODE_KP_0, 0x52},
    {SDL_SCANCODE_KP_PERIOD, 0x53},
    {SDL_SCANCODE_NONUSBACKSLASH, 0x56},
};

// The cursor and editing keys: plain (and with Shift), with Ctrl, with Alt.
struct CursorKey {
  SDL_Scancode grey;
  SDL_Scancode keypad;
  std::uint8_t plain_scan;
  std::uint8_t ctrl_scan;
  std::uint8_t alt_scan;
};

constexpr CursorKey kCursorKeys[] = {
    {SDL_SCANCODE_HOME, SDL_SCANCODE_KP_7, 0x47, 0x77, 0x97},
    {SDL_SCANCODE_UP, SDL_SCANCODE_KP_8, 0x48, 0x8D, 0x98},
    {SDL_SCANCODE_PAGEUP, SDL_SCANCODE_KP_9, 0x49, 0x84, 0x99},
    {SDL_SCANCODE_LEFT, SDL_SCANCODE_KP_4, 0x4B, 0x73, 0x9B},
    {SDL_SCANCODE_RIGHT, SDL_SCANCODE_KP_6, 0x4D, 0x74, 0x9D},
    {SDL_SCANCODE_END, SDL_SCANCODE_KP_1, 0x4F, 0x75, 0x9F},
    {SDL_SCANCODE_DOWN, SDL_SCANCODE_KP_2, 0x50, 0x91, 0xA0},
    {SDL_SCANCODE_PAGEDOWN, SDL_SCANCODE_KP_3, 0x51, 0x76, 0xA1},
    {SDL_SCANCODE_INSERT, SDL_SCANCODE_KP_0, 0x52, 0x92, 0xA2},
    {SDL_SCANCODE_DELETE, SDL_SCANCODE_KP_PERIOD, 0x53, 0x93, 0xA3},
};

std::optional<BiosKey> MapFunctionKey(SDL_Scancode scancode, KeyModifiers m) {
  if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F10) {
    const int index = scancode - SDL_SCANCODE_F1;
    const int base = m.alt ? 0x68 : m.ctrl ? 0x5E : m.shift ? 0x54 : 0x3B;
    return BiosKey{0, static_cast<std::uint8_t>(base + index)};
  }
  if (scancode == SDL_SCANCODE_F11 || scancode == SDL_SCANCODE_F12) {
    const int index = scancode - SDL_SCANCODE_F11;
    const int base = m.alt ? 0x8B : m.ctrl ? 0x89 : m.shift ? 0x87 : 0x85;
    return BiosKey{0, static_cast<std::uint8_t>(base + index)};
  }
  return std::nullopt;
}

std::optional<BiosKey> MapCursorKey(SDL_Scancode scancode, KeyModifiers m) {
  for (const CursorKey& key : kCursorKeys) {
    if (scancode == key.grey) {
      if (m.alt) return BiosKey{0, key.alt_scan};
      return BiosKey{kGreyKeyCharacter, m.ctrl ? key.ctrl_scan : key.plain_scan};
    }
    // With Num Lock on the keypad types digits, which come as text input; Alt on the keypad
    // is the system's character entry.
    if (scancode == key.keypad && !m.num_lock && !m.alt) {
      return BiosKey{0, m.ctrl ? key.ctrl_scan : key.plain_scan};
    }
  }
  return std::nullopt;
}

// Enter, Esc, Backspace and Tab, which have no text input of their own.
std::optional<BiosKey> MapControlKey(SDL_Scancode scancode, KeyModifiers m) {
  switch (scancode) {
    case SDL_SCANCODE_RETURN:
      if (m.alt) return BiosKey{0, 0x1C};
      return BiosKey{static_cast<std::uint8_t>(m.ctrl ? 0x0A : 0x0D), 0x1C};
    case SDL_SCANCODE_KP_ENTER:
      if (m.alt) return BiosKey{0, 0xA6};
      return BiosKey{static_cast<std::uint8_t>(m.ctrl ? 0x0A : 0x0D), kGreyKeyCharacter};
    case SDL_SCANCODE_ESCAPE:
      return BiosKey{static_cast<std::uint8_t>(m.alt ? 0 : 0x1B), 0x01};
    case SDL_SCANCODE_BACKSPACE:
      if (m.alt) return BiosKey{0, 0x0E};
      return BiosKey{static_cast<std::uint8_t>(m.ctrl ? 0x7F : 0x08), 0x0E};
    case SDL_SCANCODE_TAB:
      if (m.alt) return BiosKey{0, 0xA5};
      if (m.ctrl) return BiosKey{0, 0x94};
      return m.shift ? BiosKey{0, 0x0F} : BiosKey{0x09, 0x0F};
    default:
      return std::nullopt;
  }
}

// The letter a key types under the current layout, A-Z as 0-25; its position when the
// layout gives no Latin letter.
std::optional<int> LetterIndex(SDL_Scancode scancode, SDL_Keycode keycode) {
  if (keycode >= SDLK_a && keycode <= SDLK_z) return static_cast<int>(keycode - SDLK_a);
  if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return scancode - SDL_SCANCODE_A;
  return std::nullopt;
}

constexpr std::array<std::uint8_t, 26> kLetterScans = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
};

// Ctrl or Alt with a letter, a digit or punctuation: the BIOS gives no text for these.
std::optional<BiosKey> MapCtrlAltKey(SDL_Scancode scancode, SDL_Keycode keycode, KeyModifiers m) {
  if (m.ctrl == m.alt) return std::nullopt;  // neither, or Ctrl+Alt: no PC key
  if (const auto letter = LetterIndex(scancode, keycode)) {
    const std::uint8_t scan = kLetterScans[*letter];
    if (m.alt) return BiosKey{0, scan};
    return BiosKey{static_cast<std::uint8_t>(*letter + 1), scan};
  }
  if (m.alt) {
    // Alt with 1-9, 0, minus and equals: 78h-83h.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_0) {
      return BiosKey{0, static_cast<std::uint8_t>(0x78 + (scancode - SDL_SCANCODE_1))};
    }
    if (scancode == SDL_SCANCODE_MINUS) return BiosKey{0, 0x82};
    if (scancode == SDL_SCANCODE_EQUALS) return BiosKey{0, 0x83};
    return std::nullopt;
  }
  switch (scancode) {
    case SDL_SCANCODE_2:
      return BiosKey{0, 0x03};
    case SDL_SCANCODE_6:
      return BiosKey{0x1E, 0x07};
    case SDL_SCANCODE_MINUS:
      return BiosKey{0x1F, 0x0C};
    case SDL_SCANCODE_LEFTBRACKET:
      return BiosKey{0x1B, 0x1A};
    case SDL_SCANCODE_RIGHTBRACKET:
      return BiosKey{0x1D, 0x1B};
    case SDL_SCANCODE_BACKSLASH:
      return BiosKey{0x1C, 0x2B};
    case SDL_SCANCODE_PRINTSCREEN:
      return BiosKey{0, 0x72};
    default:
      return std::nullopt;
  }
}

}  // namespace

KeyModifiers ModifiersFromSdl(std::uint16_t sdl_modifiers) {
  KeyModifiers m;
  m.shift = (sdl_modifiers & KMOD_SHIFT) != 0;
  m.alt_gr = (sdl_modifiers & (KMOD_RALT | KMOD_MODE)) != 0;
  m.alt = (sdl_modifiers & KMOD_LALT) != 0 && !m.alt_gr;
  // Some systems report AltGr as Ctrl+Alt: with AltGr held, Ctrl is part of it.
  m.ctrl = (sdl_modifiers & KMOD_CTRL) != 0 && !m.alt_gr;
  m.num_lock = (sdl_modifiers & KMOD_NUM) != 0;
  return m;
}

std::optional<machine::BiosKey> MapKeyEvent(SDL_Scancode scancode, SDL_Keycode keycode,
                                            KeyModifiers modifiers) {
  // Ctrl-Break: Ctrl with Pause, or with Scroll Lock, where the PC keyboard had Break.
  if (scancode == SDL_SCANCODE_PAUSE || scancode == SDL_SCANCODE_SCROLLLOCK) {
    if (modifiers.ctrl) return BiosKey{0, 0};
    return std::nullopt;
  }
  if (auto key = MapFunctionKey(scancode, modifiers)) return key;
  if (auto key = MapCursorKey(scancode, modifiers)) return key;
  if (auto key = MapControlKey(scancode, modifiers)) return key;
  return MapCtrlAltKey(scancode, keycode, modifiers);
}

std::uint8_t PcScanCodeAt(SDL_Scancode scancode) {
  for (const PositionScan& entry : kPositionScans) {
    if (entry.scancode == scancode) return entry.pc_scan;
  }
  return 0;
}

std::vector<machine::BiosKey> MapTextInput(std::string_view utf8, std::uint8_t scan_code) {
  std::vector<BiosKey> keys;
  while (!utf8.empty()) {
    std::size_t consumed = 0;
    const std::optional<char32_t> character = machine::DecodeUtf8(utf8, consumed);
    utf8.remove_prefix(consumed);
    if (!character || *character < 0x20 || *character == 0x7F) continue;
    if (const auto byte = machine::UnicodeToCp437(*character)) keys.push_back({*byte, scan_code});
  }
  return keys;
}

}  // namespace vurnu::frontend
