// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/window/key_mapping.h"

#include "machine/pc_keyboard.h"

namespace vurnu::frontend {
namespace {

using machine::PcKey;

// Turns SDL key events and text input into the keys typed on the PC. A key event goes from its
// scancode through the place table to a PcKey, gains the current layout's letter when its keycode
// is one, and is handed with the modifiers to KeyTypedWithoutText. Text skips the table and goes
// to KeysOfText with a scan code supplied by the caller. The table is constant and nothing is
// remembered between calls, so held modifiers have to be passed in with the key event.
struct PlaceKey {
  SDL_Scancode scancode;
  PcKey key;
};

// The PC key at each place of the keyboard.
constexpr PlaceKey kPlaceKeys[] = {
    {SDL_SCANCODE_A, PcKey::kA},
    {SDL_SCANCODE_B, PcKey::kB},
    {SDL_SCANCODE_C, PcKey::kC},
    {SDL_SCANCODE_D, PcKey::kD},
    {SDL_SCANCODE_E, PcKey::kE},
    {SDL_SCANCODE_F, PcKey::kF},
    {SDL_SCANCODE_G, PcKey::kG},
    {SDL_SCANCODE_H, PcKey::kH},
    {SDL_SCANCODE_I, PcKey::kI},
    {SDL_SCANCODE_J, PcKey::kJ},
    {SDL_SCANCODE_K, PcKey::kK},
    {SDL_SCANCODE_L, PcKey::kL},
    {SDL_SCANCODE_M, PcKey::kM},
    {SDL_SCANCODE_N, PcKey::kN},
    {SDL_SCANCODE_O, PcKey::kO},
    {SDL_SCANCODE_P, PcKey::kP},
    {SDL_SCANCODE_Q, PcKey::kQ},
    {SDL_SCANCODE_R, PcKey::kR},
    {SDL_SCANCODE_S, PcKey::kS},
    {SDL_SCANCODE_T, PcKey::kT},
    {SDL_SCANCODE_U, PcKey::kU},
    {SDL_SCANCODE_V, PcKey::kV},
    {SDL_SCANCODE_W, PcKey::kW},
    {SDL_SCANCODE_X, PcKey::kX},
    {SDL_SCANCODE_Y, PcKey::kY},
    {SDL_SCANCODE_Z, PcKey::kZ},
    {SDL_SCANCODE_1, PcKey::kDigit1},
    {SDL_SCANCODE_2, PcKey::kDigit2},
    {SDL_SCANCODE_3, PcKey::kDigit3},
    {SDL_SCANCODE_4, PcKey::kDigit4},
    {SDL_SCANCODE_5, PcKey::kDigit5},
    {SDL_SCANCODE_6, PcKey::kDigit6},
    {SDL_SCANCODE_7, PcKey::kDigit7},
    {SDL_SCANCODE_8, PcKey::kDigit8},
    {SDL_SCANCODE_9, PcKey::kDigit9},
    {SDL_SCANCODE_0, PcKey::kDigit0},
    {SDL_SCANCODE_ESCAPE, PcKey::kEscape},
    {SDL_SCANCODE_MINUS, PcKey::kMinus},
    {SDL_SCANCODE_EQUALS, PcKey::kEquals},
    {SDL_SCANCODE_BACKSPACE, PcKey::kBackspace},
    {SDL_SCANCODE_TAB, PcKey::kTab},
    {SDL_SCANCODE_LEFTBRACKET, PcKey::kLeftBracket},
    {SDL_SCANCODE_RIGHTBRACKET, PcKey::kRightBracket},
    {SDL_SCANCODE_RETURN, PcKey::kEnter},
    {SDL_SCANCODE_SEMICOLON, PcKey::kSemicolon},
    {SDL_SCANCODE_APOSTROPHE, PcKey::kApostrophe},
    {SDL_SCANCODE_GRAVE, PcKey::kGrave},
    {SDL_SCANCODE_BACKSLASH, PcKey::kBackslash},
    {SDL_SCANCODE_COMMA, PcKey::kComma},
    {SDL_SCANCODE_PERIOD, PcKey::kPeriod},
    {SDL_SCANCODE_SLASH, PcKey::kSlash},
    {SDL_SCANCODE_SPACE, PcKey::kSpace},
    {SDL_SCANCODE_NONUSBACKSLASH, PcKey::kNonUsBackslash},
    {SDL_SCANCODE_F1, PcKey::kF1},
    {SDL_SCANCODE_F2, PcKey::kF2},
    {SDL_SCANCODE_F3, PcKey::kF3},
    {SDL_SCANCODE_F4, PcKey::kF4},
    {SDL_SCANCODE_F5, PcKey::kF5},
    {SDL_SCANCODE_F6, PcKey::kF6},
    {SDL_SCANCODE_F7, PcKey::kF7},
    {SDL_SCANCODE_F8, PcKey::kF8},
    {SDL_SCANCODE_F9, PcKey::kF9},
    {SDL_SCANCODE_F10, PcKey::kF10},
    {SDL_SCANCODE_F11, PcKey::kF11},
    {SDL_SCANCODE_F12, PcKey::kF12},
    {SDL_SCANCODE_INSERT, PcKey::kInsert},
    {SDL_SCANCODE_DELETE, PcKey::kDelete},
    {SDL_SCANCODE_HOME, PcKey::kHome},
    {SDL_SCANCODE_END, PcKey::kEnd},
    {SDL_SCANCODE_PAGEUP, PcKey::kPageUp},
    {SDL_SCANCODE_PAGEDOWN, PcKey::kPageDown},
    {SDL_SCANCODE_UP, PcKey::kUp},
    {SDL_SCANCODE_DOWN, PcKey::kDown},
    {SDL_SCANCODE_LEFT, PcKey::kLeft},
    {SDL_SCANCODE_RIGHT, PcKey::kRight},
    {SDL_SCANCODE_KP_0, PcKey::kKeypad0},
    {SDL_SCANCODE_KP_1, PcKey::kKeypad1},
    {SDL_SCANCODE_KP_2, PcKey::kKeypad2},
    {SDL_SCANCODE_KP_3, PcKey::kKeypad3},
    {SDL_SCANCODE_KP_4, PcKey::kKeypad4},
    {SDL_SCANCODE_KP_5, PcKey::kKeypad5},
    {SDL_SCANCODE_KP_6, PcKey::kKeypad6},
    {SDL_SCANCODE_KP_7, PcKey::kKeypad7},
    {SDL_SCANCODE_KP_8, PcKey::kKeypad8},
    {SDL_SCANCODE_KP_9, PcKey::kKeypad9},
    {SDL_SCANCODE_KP_PERIOD, PcKey::kKeypadPeriod},
    {SDL_SCANCODE_KP_PLUS, PcKey::kKeypadPlus},
    {SDL_SCANCODE_KP_MINUS, PcKey::kKeypadMinus},
    {SDL_SCANCODE_KP_MULTIPLY, PcKey::kKeypadMultiply},
    {SDL_SCANCODE_KP_DIVIDE, PcKey::kKeypadDivide},
    {SDL_SCANCODE_KP_ENTER, PcKey::kKeypadEnter},
    {SDL_SCANCODE_PRINTSCREEN, PcKey::kPrintScreen},
    {SDL_SCANCODE_SCROLLLOCK, PcKey::kScrollLock},
    {SDL_SCANCODE_PAUSE, PcKey::kPause},
};

// Searches the table from the top and takes the first match, so a scancode entered twice would
// keep its earlier key. Modifier keys such as Shift and Ctrl have no entry and give nullopt.
std::optional<PcKey> PcKeyAt(SDL_Scancode scancode) {
  for (const PlaceKey& entry : kPlaceKeys) {
    if (entry.scancode == scancode) return entry.key;
  }
  return std::nullopt;
}

}  // namespace

// AltGr has to be settled before Alt and Ctrl, because it masks both. KMOD_LCTRL with KMOD_RALT
// gives alt_gr alone, with ctrl and alt false; KMOD_LCTRL with KMOD_LALT gives ctrl and alt
// together.
HostModifiers ModifiersFromSdl(std::uint16_t sdl_modifiers) {
  HostModifiers m;
  m.shift = (sdl_modifiers & KMOD_SHIFT) != 0;
  // KMOD_MODE is SDL's bit for an AltGr key. The right Alt key counts as AltGr on every layout, so
  // plain Alt can come only from the left one.
  m.alt_gr = (sdl_modifiers & (KMOD_RALT | KMOD_MODE)) != 0;
  m.alt = (sdl_modifiers & KMOD_LALT) != 0 && !m.alt_gr;
  // Some systems report AltGr as Ctrl+Alt: with AltGr held, Ctrl is part of it.
  m.ctrl = (sdl_modifiers & KMOD_CTRL) != 0 && !m.alt_gr;
  m.num_lock = (sdl_modifiers & KMOD_NUM) != 0;
  return m;
}

std::optional<machine::BiosKey> MapKeyEvent(SDL_Scancode scancode, SDL_Keycode keycode,
                                            HostModifiers modifiers) {
  const std::optional<PcKey> key = PcKeyAt(scancode);
  if (!key) return std::nullopt;
  std::optional<char> layout_letter;
  // The letter follows the layout while the PcKey follows the position: on a German keyboard the
  // key at SDL_SCANCODE_Y has keycode SDLK_z, so kY goes on together with 'z'. SDL's letter
  // keycodes are lower case whatever Shift does; other keycodes leave layout_letter empty.
  if (keycode >= SDLK_a && keycode <= SDLK_z) {
    layout_letter = static_cast<char>('a' + (keycode - SDLK_a));
  }
  return KeyTypedWithoutText(*key, layout_letter, modifiers);
}

// Shares MapKeyEvent's table but ignores layout and modifiers, so a position gives the same code
// whatever is printed on the key.
std::uint8_t PcScanCodeAt(SDL_Scancode scancode) {
  const std::optional<PcKey> key = PcKeyAt(scancode);
  return key ? machine::ScanCodeOf(*key) : 0;
}

}  // namespace vurnu::frontend
