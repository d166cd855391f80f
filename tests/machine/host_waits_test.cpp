// SPDX-License-Identifier: GPL-2.0-or-later
// The waits of a machine whose host takes them (a web page, which has no thread to block): each
// suspends into the host, with the machine's lock free, until the host's outside world wakes it.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>
#include <vector>

#include "machine/machine.h"
#include "machine/standard_streams.h"

namespace vurnu::machine {
namespace {

using std::chrono::milliseconds;

// A host whose outside world goes on while the game is suspended (a key pressed, the audio
// asking for ticks, the page closed), one event after another, until one of them wakes it.
class ScriptedHost : public HostWaits {
 public:
  void Suspend(WaitKind waiting_for, std::optional<milliseconds> timeout) override {
    kinds.push_back(waiting_for);
    timeouts.push_back(timeout);
    woken = false;
    while (!woken && next_action < actions.size()) actions[next_action++]();
    if (!woken && timeout) std::this_thread::sleep_for(*timeout);  // nothing woke it in time
    ASSERT_TRUE(woken || timeout) << "resumed without a wake-up";
  }
  void Wake() override { woken = true; }
  void SoundStarted() override { ++sounds_started; }

  std::vector<std::function<void()>> actions;
  std::size_t next_action = 0;
  std::vector<WaitKind> kinds;
  std::vector<std::optional<milliseconds>> timeouts;
  bool woken = false;
  int sounds_started = 0;
};

// A player that sounds for a number of ticks once started.
class CountingPlayer : public TickListener {
 public:
  void OnPlayerTick() override {
    if (ticks_left > 0) --ticks_left;
  }
  bool IsRunning() const override { return ticks_left > 0; }
  int ticks_left = 0;
};

class HostWaitsTest : public ::testing::Test {
 protected:
  HostWaitsTest() : machine(ClockKind::kReal, streams) { machine.SetHostWaits(&host); }
  NullStreams streams;
  ScriptedHost host;
  Machine machine;
};

TEST_F(HostWaitsTest, AKeyWaitSuspendsUntilAKeyIsPressed) {
  // The key comes from outside while the game is suspended: the machine's lock must be free.
  host.actions = {[&] { machine.PushKey({'E', 0x12}); }};
  EXPECT_EQ(machine.WaitForKey(), WaitOutcome::kReady);
  EXPECT_EQ(host.kinds, std::vector<WaitKind>{WaitKind::kKey});
  EXPECT_EQ(host.timeouts, (std::vector<std::optional<milliseconds>>{std::nullopt}));
  EXPECT_EQ(machine.TakeKey()->character, 'E');
}

TEST_F(HostWaitsTest, AKeyWaitWithAKeyInTheBufferDoesNotSuspend) {
  machine.PushKey({'E', 0x12});
  EXPECT_EQ(machine.WaitForKey(), WaitOutcome::kReady);
  EXPECT_TRUE(host.timeouts.empty());
}

TEST_F(HostWaitsTest, AnEndRequestedWhileSuspendedEndsTheWait) {
  host.actions = {[&] { machine.RequestEnd(); }};
  EXPECT_EQ(machine.WaitForKey(), WaitOutcome::kEndRequested);
}

TEST_F(HostWaitsTest, APlayerWaitSuspendsWhileTheHostsClockAdvancesTheTicks) {
  CountingPlayer player;
  machine.InstallTickListener(&player);
  player.ticks_left = 30;
  machine.NotifyPlayerStarted();
  EXPECT_EQ(host.sounds_started, 1);
  // The host's audio advances ten ticks each time it is asked for samples.
  const auto ten_ticks = [&] {
    for (int i = 0; i < 10; ++i) machine.AdvanceOneTick();
  };
  host.actions = {ten_ticks, ten_ticks, ten_ticks, ten_ticks};
  const WaitOutcome outcome = machine.WaitForPlayer([&] { return player.ticks_left <= 5; });
  EXPECT_EQ(outcome, WaitOutcome::kReady);
  EXPECT_EQ(host.next_action, 3u);  // woken by the tick that left five, not before
  EXPECT_EQ(host.kinds, std::vector<WaitKind>{WaitKind::kPlayer});
  EXPECT_EQ(machine.ticks(), 30u);
}

TEST_F(HostWaitsTest, APauseSuspendsForItsDuration) {
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(machine.Pause(milliseconds(30)), WaitOutcome::kReady);
  EXPECT_GE(std::chrono::steady_clock::now() - start, milliseconds(30));
  ASSERT_FALSE(host.timeouts.empty());
  EXPECT_EQ(host.kinds.front(), WaitKind::kPause);
  ASSERT_TRUE(host.timeouts.front().has_value());
  EXPECT_LE(*host.timeouts.front(), milliseconds(30));
}

TEST_F(HostWaitsTest, AKeyIntoAFullBufferStartsTheClockForItsBeep) {
  for (int i = 0; i < 15; ++i) machine.PushKey({'a', 0x1E});
  EXPECT_EQ(host.sounds_started, 0);
  EXPECT_FALSE(machine.PushKey({'b', 0x30}));
  EXPECT_EQ(host.sounds_started, 1);
}

}  // namespace
}  // namespace vurnu::machine
