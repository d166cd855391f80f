// SPDX-License-Identifier: GPL-2.0-or-later
// Turns every signal from outside that would end the process (SIGTERM, SIGHUP, SIGINT,
// SIGQUIT, SIGUSR1, the timers' and limits' signals, ...) into an orderly end of the run: a
// thread waits for them (blocked in every other thread), so no work happens inside a signal
// handler. Before a run is watched (options read, files opened, the front-end set up: nothing
// of the user's terminal changed yet) such a signal ends the process as it would have without
// the watcher, so a start-up that waits on a file (a FIFO no one writes) can still be ended.
// SIGPIPE is ignored: a write to a pipe whose reader has gone fails, and its writer handles
// that. The crash signals stay with the terminal front-end, which gives the terminal back
// before the process dies of them.
#pragma once

#include <signal.h>

#include <mutex>
#include <thread>

#include "machine/keyboard.h"

namespace vurnu::app {

class SignalWatcher {
 public:
  // Blocks the signals in the calling thread (and so in threads it starts later) and starts
  // waiting for them.
  SignalWatcher();
  ~SignalWatcher();
  SignalWatcher(const SignalWatcher&) = delete;
  SignalWatcher& operator=(const SignalWatcher&) = delete;

  // From now on the signals end the run of `keyboard`'s machine in order (SIGINT in a line input
  // types Ctrl-C).
  void Watch(machine::Keyboard& keyboard);
  // Stops watching; signals that come later are left blocked and so do nothing. Call it before
  // the machine goes away.
  void Stop();

  // The signals watched: those whose default action ends the process, but for the crash
  // signals, SIGPIPE and SIGKILL.
  static sigset_t WatchedSignals();

 private:
  void WaitForSignals();

  std::thread thread_;
  std::mutex mutex_;  // guards the two below against the watching thread
  machine::Keyboard* keyboard_ = nullptr;
  // Set before the watcher is woken to stop, so that no signal from outside can stop it.
  bool stopping_ = false;
};

}  // namespace vurnu::app
