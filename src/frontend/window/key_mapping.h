// SPDX-License-Identifier: GPL-2.0-or-later
// What a key pressed in the window types into the PC's keyboard buffer: the (character, scan
// code) pair a PC BIOS with an enhanced keyboard stores for it, as the PC keyboard
// (machine/pc_keyboard.h) gives it for the key at that place. Pure functions, no SDL state.
//
// Characters come from SDL's text input (layout-aware, dead keys, AltGr); key events give only
// what has no text: Enter, Esc, Backspace, Tab, Ctrl and Alt combinations, the extended keys.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <optional>

#include "frontend/keys/typed_keys.h"
#include "machine/keyboard_buffer.h"

namespace vurnu::frontend {

HostModifiers ModifiersFromSdl(std::uint16_t sdl_modifiers);

// The key a key event types, or nullopt when its character (if any) comes as text input.
// `keycode` names the letter under the current layout; `scancode` is the key's position.
std::optional<machine::BiosKey> MapKeyEvent(SDL_Scancode scancode, SDL_Keycode keycode,
                                            HostModifiers modifiers);

// The PC scan code of the key at this position on a US keyboard; 0 for keys it lacks.
std::uint8_t PcScanCodeAt(SDL_Scancode scancode);

}  // namespace vurnu::frontend
