// SPDX-License-Identifier: GPL-2.0-or-later
// Which of SDL's renderers draws the window. Under an X server that offers no direct rendering
// (Xvfb, a remote display over SSH), OpenGL runs in Mesa's software rasterizer: it loads LLVM
// (some 90 MB resident and a thread for each core) and takes longer to start than the rest of
// the window. SDL's software renderer, straight to the X server's shared memory, draws this
// game's few changes in far less.
#pragma once

#include <SDL.h>

namespace vurnu::frontend {

// Before the renderer is made. Only a default: SDL_RENDER_DRIVER and
// SDL_FRAMEBUFFER_ACCELERATION in the environment still decide.
void ChooseRenderer(SDL_Window* window);

}  // namespace vurnu::frontend
