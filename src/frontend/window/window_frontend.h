// SPDX-License-Identifier: GPL-2.0-or-later
// The window front-end (SDL2): the game in a resizable 4:3 window, keys from the keyboard.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "frontend/frontend.h"

namespace vurnu::frontend {

struct WindowOptions {
  int scale = 0;  // initial window size as a multiple of 640x480; 0: fit the desktop
  bool fullscreen = false;
  // Whole multiples of the mode's pixels only, black around (else sharp: whole multiples, then
  // smoothly to the largest 4:3 area).
  bool integer_scaling = false;
  // Should the display be lost while the window is being made, the process ends (with exit
  // code 0) from inside the call that met the loss, as SDL cannot be returned into then; this
  // finishes the run's output files first (display_loss.h).
  std::function<void()> finish_outputs_if_lost_while_opening;
};

// Whether a display is there to open a window on; opens none. Lets the caller choose the
// window by default before anything depends on the choice. The connection to the display is
// kept for the window.
bool WindowDisplayAvailable();

// nullptr and a reason when no window can be opened.
std::unique_ptr<Frontend> OpenWindowFrontend(machine::Machine& machine,
                                             const WindowOptions& options, std::string& reason);

}  // namespace vurnu::frontend
