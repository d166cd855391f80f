// SPDX-License-Identifier: GPL-2.0-or-later
// Windows' counterpart of the signal watcher: Ctrl+C, Ctrl+Break and the closing of the
// console (or the logoff and shutdown that close it) end the run in order. Ctrl+C in a line
// input types Ctrl-C, as SIGINT does; the others ask the run to end. Before a run is watched,
// Windows' own handling ends the process; after it, they do nothing.
#pragma once

#include "machine/keyboard.h"

namespace vurnu::app {

class ConsoleControlWatcher {
 public:
  ConsoleControlWatcher();
  ~ConsoleControlWatcher();
  ConsoleControlWatcher(const ConsoleControlWatcher&) = delete;
  ConsoleControlWatcher& operator=(const ConsoleControlWatcher&) = delete;

  void Watch(machine::Keyboard& keyboard);
  void Stop();
};

}  // namespace vurnu::app
