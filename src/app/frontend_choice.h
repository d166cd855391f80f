// SPDX-License-Identifier: GPL-2.0-or-later
// Which front-end plays: the one asked for, else a window when a display is there, else the
// terminal (in plain lines when it is a dumb one) when standard output is one, else none; and
// opening it, with the fall-backs of one not asked for by name.
#pragma once

#include <functional>
#include <memory>

#include "app/options.h"
#include "frontend/frontend.h"
#include "machine/machine.h"

namespace vurnu::app {

// Throws StartupError when the build has no window and one was asked for.
VideoChoice ChooseVideo(VideoChoice asked);

// The front-end for `video`. One that was not asked for by name falls back: a window that
// cannot open to the terminal when standard output is one, anything else to none.
// `video` becomes the front-end that plays. `finish_outputs`: for a display lost while the
// window is being made, which ends the process there.
// Throws StartupError when the front-end asked for by name cannot open.
std::unique_ptr<frontend::Frontend> OpenFrontend(VideoChoice& video, const Options& options,
                                                 machine::Machine& machine,
                                                 std::function<void()> finish_outputs);

}  // namespace vurnu::app
