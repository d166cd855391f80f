// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/window/window_manager.h"

#ifdef VURNU_HAVE_X11
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <optional>
#include <vector>
#endif

namespace vurnu::frontend {

#ifdef VURNU_HAVE_X11
namespace {

// A window named by a stale property may be gone: its BadWindow is an answer, not a crash.
int IgnoreXError(Display* /*display*/, XErrorEvent* /*error*/) {
  return 0;
}

// The values of a property of 32-bit items (windows, atoms) of `type`.
std::vector<unsigned long> PropertyItems(Display* display, Window window, Atom property,
                                         Atom type) {
  Atom actual_type = None;
  int actual_format = 0;
  unsigned long count = 0;
  unsigned long bytes_after = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> items;
  if (XGetWindowProperty(display, window, property, 0, 1024, False, type, &actual_type,
                         &actual_format, &count, &bytes_after, &data) == Success &&
      data != nullptr && actual_type == type && actual_format == 32) {
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    items.assign(values, values + count);
  }
  if (data != nullptr) XFree(data);
  return items;
}

// EWMH: the root names a check window, which names itself; then _NET_SUPPORTED on the root
// lists the fullscreen state.
bool EwmhFullscreenSupported(Display* display) {
  const Window root = DefaultRootWindow(display);
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  const Atom supported = XInternAtom(display, "_NET_SUPPORTED", True);
  const Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
  if (check == None || supported == None || fullscreen == None) return false;
  const std::vector<unsigned long> named = PropertyItems(display, root, check, XA_WINDOW);
  if (named.size() != 1) return false;
  const std::vector<unsigned long> itself = PropertyItems(display, named[0], check, XA_WINDOW);
  if (itself.size() != 1 || itself[0] != named[0]) return false;
  for (const unsigned long atom : PropertyItems(display, root, supported, XA_ATOM)) {
    if (atom == fullscreen) return true;
  }
  return false;
}

}  // namespace

bool WindowManagerTakesFullscreen(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
    return true;
  }
  Display* display = info.info.x11.display;
  XSync(display, False);
  const auto previous_handler = XSetErrorHandler(IgnoreXError);
  const bool supported = EwmhFullscreenSupported(display);
  XSync(display, False);  // any error of ours arrives while it is still ignored
  XSetErrorHandler(previous_handler);
  return supported;
}

#else

bool WindowManagerTakesFullscreen(SDL_Window* /*window*/) {
  return true;
}

#endif

}  // namespace vurnu::frontend
