#include "app/signal_watcher.h"

#include <pthread.h>
#include <signal.h>

#include "machine/key_script.h"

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
      // Inside a line input Ctrl-C is the key that stops the program with *Break*.
      if (signal_number == SIGINT && machine.line_input_active()) {
        machine.PushKey(machine::CharacterKey(3));
        continue;
      }
      machine.RequestEnd();
    }
  });
}

SignalWatcher::~SignalWatcher() {
  if (thread_.joinable()) {
    pthread_kill(thread_.native_handle(), SIGUSR1);
    thread_.join();
  }
}

}  // namespace vurnu::app
