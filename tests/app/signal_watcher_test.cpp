// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/signal_watcher.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <thread>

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

TEST(SignalWatcher, SigtermAndSighupEndTheRun) {
  for (int signal_number : {SIGTERM, SIGHUP}) {
    machine::NullStreams streams;
    machine::Machine machine(machine::ClockKind::kVirtual, streams);
    SignalWatcher watcher;  // stopped before the machine goes
    watcher.Watch(machine);
    machine.SetLineInputActive(true);  // only SIGINT is a key in a line input
    kill(getpid(), signal_number);
    EXPECT_TRUE(Eventually([&] { return machine.end_requested(); })) << signal_number;
  }
}

}  // namespace
}  // namespace vurnu::app
