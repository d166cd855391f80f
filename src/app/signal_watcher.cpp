// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/signal_watcher.h"

#include <pthread.h>

namespace vurnu::app {

sigset_t SignalWatcher::WatchedSignals() {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal_number : {SIGHUP, SIGINT, SIGQUIT, SIGUSR1, SIGUSR2, SIGALRM, SIGTERM,
                                  SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF}) {
    sigaddset(&set, signal_number);
  }
#ifdef SIGSTKFLT
  sigaddset(&set, SIGSTKFLT);
#endif
#ifdef SIGIO
  sigaddset(&set, SIGIO);
#endif
#ifdef SIGPWR
  sigaddset(&set, SIGPWR);
#endif
#ifdef SIGRTMIN
  for (int signal_number = SIGRTMIN; signal_number <= SIGRTMAX; ++signal_number) {
    sigaddset(&set, signal_number);
  }
#endif
  return set;
}

SignalWatcher::SignalWatcher() {
  const sigset_t set = WatchedSignals();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
}

void SignalWatcher::Watch(machine::Machine& machine) {
  stopping_ = false;
  thread_ = std::thread([this, &machine] {
    const sigset_t set = WatchedSignals();
    int signal_number = 0;
    while (sigwait(&set, &signal_number) == 0) {
      if (stopping_.load()) return;
      if (signal_number == SIGINT) {
        machine.Interrupt();
      } else {
        machine.RequestEnd();
      }
    }
  });
}

void SignalWatcher::Stop() {
  if (thread_.joinable()) {
    stopping_ = true;
    // Any watched signal wakes it; one sent to the thread alone goes with it when it ends.
    pthread_kill(thread_.native_handle(), SIGUSR1);
    thread_.join();
  }
}

SignalWatcher::~SignalWatcher() {
  Stop();
}

}  // namespace vurnu::app
