// SPDX-License-Identifier: GPL-2.0-or-later
// Turns SIGINT, SIGTERM and SIGHUP into an orderly end of the run: a thread waits for them
// (blocked in every other thread), so no work happens inside a signal handler.
#pragma once

#include <thread>

#include "machine/machine.h"

namespace vurnu::app {

class SignalWatcher {
 public:
  // Blocks the signals in the calling thread (and so in threads it starts later).
  SignalWatcher();
  ~SignalWatcher();
  void Watch(machine::Machine& machine);
  // Stops watching; signals that come later are left blocked and so do nothing. Call it before
  // the machine goes away.
  void Stop();

 private:
  std::thread thread_;
};

}  // namespace vurnu::app
