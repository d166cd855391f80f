// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/signal_watcher.h"

#include <pthread.h>
#include <unistd.h>

namespace vurnu::app {

// Gives process-ending signals to one thread, which takes them with sigwait(). The constructor
// blocks the same set that the thread waits for, so both use the list built here. machine_,
// guarded by the mutex, decides what a signal does: while it is null the signal kills the process,
// afterwards the machine is told to interrupt or to end.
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

namespace {

// Ends the process of `signal_number` as its default action would have.
[[noreturn]] void DieOf(int signal_number) {
  struct sigaction default_action {};
  default_action.sa_handler = SIG_DFL;
  sigemptyset(&default_action.sa_mask);
  sigaction(signal_number, &default_action, nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal_number);
  // This thread has the signal blocked, so without this step raise() would leave it pending and
  // the process would end by _exit() instead.
  pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal_number);
  _exit(128 + signal_number);  // not reached: every watched signal ends the process
}

}  // namespace

SignalWatcher::SignalWatcher() {
  const sigset_t set = WatchedSignals();
  // Done before the thread starts, which inherits this mask; sigwait() needs its signals blocked.
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  sigemptyset(&ignore.sa_mask);
  sigaction(SIGPIPE, &ignore, nullptr);
  thread_ = std::thread([this] { WaitForSignals(); });
}

void SignalWatcher::WaitForSignals() {
  const sigset_t set = WatchedSignals();
  int signal_number = 0;
  while (sigwait(&set, &signal_number) == 0) {
    std::unique_lock lock(mutex_);
    if (stopping_) return;
    if (keyboard_ == nullptr) {
      lock.unlock();
      DieOf(signal_number);
    }
    if (signal_number == SIGINT) {
      keyboard_->Interrupt();
    } else {
      keyboard_->RequestEnd();
    }
  }
}

void SignalWatcher::Watch(machine::Keyboard& keyboard) {
  std::lock_guard lock(mutex_);
  keyboard_ = &keyboard;
}

void SignalWatcher::Stop() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    keyboard_ = nullptr;
  }
  // Any watched signal wakes it; one sent to the thread alone goes with it when it ends.
  pthread_kill(thread_.native_handle(), SIGUSR1);
  thread_.join();
}

SignalWatcher::~SignalWatcher() {
  Stop();
}

}  // namespace vurnu::app
