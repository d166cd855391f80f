// SPDX-License-Identifier: GPL-2.0-or-later
// Whether the window's display has a window manager that takes the fullscreen state on
// request. A bare X server (Xvfb, a kiosk) has none: there SDL's desktop fullscreen only tells
// the renderer that the window is as large as the screen while the window keeps its size, so
// the picture is drawn for the screen and only its top left corner shows.
#pragma once

#include <SDL.h>

namespace vurnu::frontend {

// True under Wayland and wherever it cannot tell; on X11, true only when an EWMH window
// manager runs that lists _NET_WM_STATE_FULLSCREEN among the states it supports.
bool WindowManagerTakesFullscreen(SDL_Window* window);

}  // namespace vurnu::frontend
