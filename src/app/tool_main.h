// SPDX-License-Identifier: GPL-2.0-or-later
// The entry that vurnu-play and vurnu-picture share: on Windows the command line as UTF-8 and a
// UTF-8 console first; an exception that nothing below caught said as an internal error, so that
// the process never ends without a word.
#pragma once

#include <exception>
#include <iostream>
#include <string_view>

#ifdef _WIN32
#include "app/windows_process.h"
#endif

namespace vurnu::app {

// Returns what `run(argc, argv)` returns, or 1 after an escaped exception.
template <typename Run>
int RunToolMain(std::string_view program, int argc, char** argv, Run run) {
#ifdef _WIN32
  Utf8CommandLine command_line;
  argc = command_line.argc();
  argv = command_line.argv();
  UseUtf8Console();
#endif
  try {
    return run(argc, argv);
  } catch (const std::exception& error) {
    std::cerr << program << ": internal error: " << error.what() << '\n';
    return 1;
  }
}

}  // namespace vurnu::app
