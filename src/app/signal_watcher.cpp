// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/signal_watcher.h"

#include <pthread.h>
#include <signal.h>

namespace vurnu::app {
namespace {

sigset_t EndSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGHUP);
  sigaddset(&set, SIGUSR1);  // our own wake-up for shutting the watcher down
  return set;
}

}  // namespace

SignalWatcher::SignalWatcher() {
  const sigset_t set = EndSignals();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void SignalWatcher::Watch(machine::Machine& machine) {
  thread_ = std::thread([&machine] {
    const sigset_t set = EndSignals();
    int signal_number = 0;
    while (sigwait(&set, &signal_number) == 0) {
      if (signal_number == SIGUSR1) return;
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
    pthread_kill(thread_.native_handle(), SIGUSR1);
    thread_.join();
  }
}

SignalWatcher::~SignalWatcher() {
  Stop();
}

}  // namespace vurnu::app
