// SPDX-License-Identifier: GPL-2.0-or-later
// How the game's start fails for the host (no display for --video=window, a file that cannot be
// written): thrown while the run is being set up, said by main().
#pragma once

#include <string>

namespace vurnu::app {

// A start-up failure: the run-time error form on standard output and exit code 255. The text
// names the option and the file it is about.
struct StartupError {
  const char* code;
  std::string text;
};

}  // namespace vurnu::app
