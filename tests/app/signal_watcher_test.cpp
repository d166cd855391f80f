// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/signal_watcher.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <thread>
#include <vector>

#include "machine/machine.h"
#include "machine/standard_streams.h"

namespace vurnu::app {
namespace {

// Waits until `done` holds, for at most two seconds (a hung watcher fails the test).
template <typename Done>
bool Eventually(Done done) {
  for (int i = 0; i < 2000 && !done(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return done();
}

TEST(SignalWatcher, SigintInALineInputTypesCtrlCAndElsewhereEndsTheRun) {
  machine::NullStreams streams;
  machine::Machine machine(machine::ClockKind::kVirtual, streams);
  SignalWatcher watcher;  // stopped before the machine goes
  watcher.Watch(machine);

  machine.SetLineInputActive(true);
  kill(getpid(), SIGINT);
  ASSERT_TRUE(Eventually([&] { return machine.HasKey(); }));
  EXPECT_EQ(machine.TakeKey(), (machine::BiosKey{3, 0x2E}));
  EXPECT_FALSE(machine.end_requested());

  machine.SetLineInputActive(false);
  kill(getpid(), SIGINT);
  EXPECT_TRUE(Eventually([&] { return machine.end_requested(); }));
}

// Every signal that would end the process from outside ends the run in order instead.
TEST(SignalWatcher, EverySignalThatWouldEndTheProcessEndsTheRun) {
  std::vector<int> signals = {SIGTERM, SIGHUP,    SIGQUIT,   SIGUSR1,  SIGUSR2,
                              SIGALRM, SIGVTALRM, SIGPROF,   SIGXCPU,  SIGXFSZ,
                              SIGIO,   SIGPWR,    SIGSTKFLT, SIGRTMIN, SIGRTMAX};
  for (int signal_number : signals) {
    machine::NullStreams streams;
    machine::Machine machine(machine::ClockKind::kVirtual, streams);
    SignalWatcher watcher;  // stopped before the machine goes
    watcher.Watch(machine);
    machine.SetLineInputActive(true);  // only SIGINT is a key in a line input
    kill(getpid(), signal_number);
    EXPECT_TRUE(Eventually([&] { return machine.end_requested(); })) << signal_number;
  }
}

// The watcher's own wake-up for stopping is a signal too, but one sent from outside must not
// stop it: a SIGTERM after a SIGUSR1 is still taken, not left pending with nobody to take it.
TEST(SignalWatcher, KeepsWatchingAfterASigusr1FromOutside) {
  machine::NullStreams streams;
  machine::Machine machine(machine::ClockKind::kVirtual, streams);
  SignalWatcher watcher;  // stopped before the machine goes
  watcher.Watch(machine);
  kill(getpid(), SIGUSR1);
  ASSERT_TRUE(Eventually([&] { return machine.end_requested(); }));

  auto sigterm_pending = [] {
    sigset_t pending;
    sigpending(&pending);
    return sigismember(&pending, SIGTERM) == 1;
  };
  kill(getpid(), SIGTERM);
  EXPECT_TRUE(Eventually([&] { return !sigterm_pending(); }));
  // Left pending, it would reach the next test's watcher.
  const sigset_t term = [] {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGTERM);
    return set;
  }();
  const timespec no_wait{0, 0};
  while (sigtimedwait(&term, nullptr, &no_wait) == SIGTERM) {
  }
}

// Before a run is watched (the start-up may be waiting on a file no one writes), such a signal
// ends the process as it would have without the watcher.
TEST(SignalWatcherDeathTest, BeforeARunIsWatchedASignalEndsTheProcessByItself) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  for (const int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
    EXPECT_EXIT(
        {
          SignalWatcher watcher;
          kill(getpid(), signal_number);
          std::this_thread::sleep_for(std::chrono::seconds(5));
        },
        ::testing::KilledBySignal(signal_number), "")
        << signal_number;
  }
}

}  // namespace
}  // namespace vurnu::app
