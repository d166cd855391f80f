// SPDX-License-Identifier: GPL-2.0-or-later
// The game's icon on its window (the desktop icon, drawn at 64x64 and built into the program,
// so nothing is looked for at run time).
#pragma once

#include <SDL.h>

namespace vurnu::frontend {

// A window manager that shows no icons, or an icon that cannot be read, leaves SDL's default.
void SetWindowIcon(SDL_Window* window);

}  // namespace vurnu::frontend
