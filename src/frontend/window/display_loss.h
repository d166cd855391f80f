// SPDX-License-Identifier: GPL-2.0-or-later
// The display going away under the window: the X server killed, this client cut off by xkill,
// or the window itself destroyed by another client (xdotool windowclose). Xlib's default for
// the first is to print a line and end the process with exit code 1 from inside whichever call
// met the closed connection, and for the last to do the same at the first request that names
// the window (BadWindow): no closing step runs and no output file is finished. Watched, the
// loss is reported instead, and the window front-end stops using the display and lets the game
// end in order.
//
// How, once the window is made: the process's I/O error handler returns, and the display's I/O
// error exit handler (libX11 1.7 and later), which Xlib calls next in place of exit(), reports
// the loss and returns too. Xlib then fails every later call on that display at once, so the
// SDL call that met the loss returns. A destroyed window is seen in its DestroyNotify event,
// or in the error of a request that named it (the process's X error handler, which only
// records it and returns).
//
// While the window is being made (SDL's video set-up, the renderer's), SDL does not survive
// calls that fail (it reads the strings they did not return), so a loss then must not return
// into it: the I/O error handler finishes the run's output files (nothing else of the run has
// started) and ends the process with exit code 0. The other ways out of a handler that must
// not return are unsound: one that blocks holds the main thread, which has its part of the end
// to run, and a longjmp out of it would skip SDL's and Xlib's frames with their state and
// locks half done.
//
// Once the run is over, the window is taken down, which the display may also leave meanwhile.
// SDL's taking down would then wait for the window's unmapping forever, spinning on the dead
// connection, and closing its connections would end the process with exit code 1. So a loss
// already seen leaves the window as it is (the process's end frees it), and one met while it is
// being taken down ends the process with the run's exit code there: nothing else of the run is
// left by then.
#pragma once

#include <SDL.h>

#include <functional>
#include <string_view>

namespace vurnu::frontend {

// Before SDL opens the display: from now until a DisplayLossWatch takes over, a lost display
// runs `finish_outputs` (may be empty), says so on standard error and ends the process with
// exit code 0. Main thread.
void EndOnDisplayLossWhileOpening(std::function<void()> finish_outputs);

class DisplayLossWatch {
 public:
  // Watches the display `window` is on, and the window: `on_lost` runs once when either is
  // lost, with what was lost ("the connection to the display was lost"), on the thread whose
  // call met the loss (the main thread, where SDL's video runs). Watches nothing off X11, or
  // with a libX11 that cannot let the process live on. One at a time.
  DisplayLossWatch(SDL_Window* window, std::function<void(std::string_view what)> on_lost);
  // Puts the process's I/O error handler back. The display keeps its exit handler, which,
  // with no watch, ends the process as Xlib's own does; X errors stay ignored, so that taking
  // down a destroyed window says nothing.
  ~DisplayLossWatch();
  DisplayLossWatch(const DisplayLossWatch&) = delete;
  DisplayLossWatch& operator=(const DisplayLossWatch&) = delete;

  // The window's events as SDL gives them: a DestroyNotify for the window is its loss.
  void See(const SDL_Event& event);

  // Main thread, once the run is over, its files complete, and the process is to end with
  // `exit_code`: false when the display has gone (asked of the server), and the window must be
  // left as it is. From now on a loss is not reported, and one met while the window is being
  // taken down ends the process with `exit_code` at once.
  bool BeginTakingDown(int exit_code);

 private:
  std::function<void(std::string_view)> on_lost_;
  bool watching_ = false;
};

}  // namespace vurnu::frontend
