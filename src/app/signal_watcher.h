// SPDX-License-Identifier: GPL-2.0-or-later
// Turns every signal from outside that would end the process (SIGTERM, SIGHUP, SIGINT,
// SIGQUIT, SIGUSR1, the timers' and limits' signals, ...) into an orderly end of the run: a
// thread waits for them (blocked in every other thread), so no work happens inside a signal
// handler. SIGPIPE is ignored: a write to a pipe whose reader has gone fails, and its writer
// handles that. The crash signals stay with the terminal front-end, which gives the terminal
// back before the process dies of them.
#pragma once

#include <signal.h>

#include <atomic>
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

  // The signals watched: those whose default action ends the process, but for the crash
  // signals, SIGPIPE and SIGKILL.
  static sigset_t WatchedSignals();

 private:
  std::thread thread_;
  // Set before the watcher is woken to stop, so that no signal from outside can stop it.
  std::atomic<bool> stopping_{false};
};

}  // namespace vurnu::app
