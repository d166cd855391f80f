// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/window/renderer_choice.h"

#include <initializer_list>

#ifdef VURNU_HAVE_X11
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#endif

namespace vurnu::frontend {
namespace {

// True only when the window is on an X server that has neither DRI3 nor DRI2: OpenGL there
// would be Mesa's software rasterizer.
bool WithoutDirectRendering([[maybe_unused]] SDL_Window* window) {
#ifdef VURNU_HAVE_X11
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return false;
  }
  int opcode = 0;
  int first_event = 0;
  int first_error = 0;
  for (const char* extension : {"DRI3", "DRI2"}) {
    if (XQueryExtension(info.info.x11.display, extension, &opcode, &first_event, &first_error)) {
      return false;
    }
  }
  return true;
#else
  return false;
#endif
}

}  // namespace

void ChooseRenderer(SDL_Window* window) {
  if (!WithoutDirectRendering(window)) return;
  SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
  // The software renderer's window surface would otherwise be an OpenGL texture.
  SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
}

}  // namespace vurnu::frontend
