// SPDX-License-Identifier: GPL-2.0-or-later
// The X server going away under the window: killed, or this client cut off by xkill. Xlib's
// default is to print a line and end the process with exit code 1 from inside whichever call
// met the closed connection, so that no closing step runs and no output file is finished.
// Watched, the loss is reported instead, and the window front-end stops using the display and
// lets the game end in order.
//
// How: the process's I/O error handler returns, and the display's I/O error exit handler
// (libX11 1.7 and later), which Xlib calls next in place of exit(), reports the loss and
// returns too. Xlib then fails every later call on that display at once, so the SDL call that
// met the loss returns. The other ways out of a handler that must not return are unsound: one
// that blocks holds the main thread, which has its part of the end to run, and a longjmp out
// of it would skip SDL's and Xlib's frames with their state and locks half done.
#pragma once

#include <SDL.h>

#include <functional>

namespace vurnu::frontend {

class DisplayLossWatch {
 public:
  // Watches the display `window` is on: `on_lost` runs once when the display is lost, on the
  // thread whose call to it met the loss (the main thread, where SDL's video runs). Watches
  // nothing off X11, or with a libX11 that cannot let the process live on. One at a time.
  DisplayLossWatch(SDL_Window* window, std::function<void()> on_lost);
  // Puts the process's I/O error handler back. The display keeps its exit handler, which,
  // with no watch, ends the process as Xlib's own does.
  ~DisplayLossWatch();
  DisplayLossWatch(const DisplayLossWatch&) = delete;
  DisplayLossWatch& operator=(const DisplayLossWatch&) = delete;

 private:
  std::function<void()> on_lost_;
  bool watching_ = false;
};

}  // namespace vurnu::frontend
