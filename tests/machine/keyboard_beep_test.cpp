// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "machine/machine.h"
#include "machine/standard_streams.h"
#include "support/threads_available.h"

namespace vurnu::machine {
namespace {

class SpeakerTrace : public TickSink {
 public:
  void OnTickDone(std::uint64_t tick, SpeakerState speaker) override {
    divisors.push_back(speaker.divisor);
    ticks.push_back(tick);
  }
  std::vector<std::uint16_t> divisors;
  std::vector<std::uint64_t> ticks;
};

// Types sixteen keys at once the first time it is asked, and then has no more.
class SixteenKeysAtOnce : public KeySource {
 public:
  bool TypeKeys(Machine& machine) override {
    if (typed_) return false;
    typed_ = true;
    for (char c = 'a'; c < 'a' + 16; ++c) machine.PushKey({static_cast<std::uint8_t>(c), 0});
    return true;
  }

 private:
  bool typed_ = false;
};

TEST(KeyboardBeep, AKeyIntoAFullBufferBeepsOnceAndIsDropped) {
  NullStreams streams;
  Machine machine(ClockKind::kVirtual, streams);
  SpeakerTrace trace;
  machine.AddTickSink(&trace);
  for (int i = 0; i < 15; ++i) ASSERT_TRUE(machine.PushKey({'a', 0x1E}));
  EXPECT_FALSE(machine.PushKey({'b', 0x30}));
  EXPECT_FALSE(machine.PushKey({'c', 0x2E}));  // during the beep: dropped, no second beep
  for (std::uint32_t i = 0; i < kKeyboardBeepTicks + 5; ++i) machine.AdvanceOneTick();
  ASSERT_EQ(trace.divisors.size(), kKeyboardBeepTicks + 5);
  for (std::uint32_t i = 0; i < kKeyboardBeepTicks; ++i) {
    EXPECT_EQ(trace.divisors[i], kKeyboardBeepDivisor) << i;
  }
  for (std::uint32_t i = kKeyboardBeepTicks; i < trace.divisors.size(); ++i) {
    EXPECT_EQ(trace.divisors[i], 0) << i;  // the speaker as the player left it: off
  }
  for (int i = 0; i < 15; ++i) EXPECT_EQ(machine.TakeKey()->character, 'a');
  EXPECT_FALSE(machine.TakeKey().has_value());
}

TEST(KeyboardBeep, AVirtualKeyWaitLetsTheBeepSoundToItsEnd) {
  NullStreams streams;
  Machine machine(ClockKind::kVirtual, streams);
  SpeakerTrace trace;
  machine.AddTickSink(&trace);
  // Sixteen keys typed at once: the last one beeps.
  SixteenKeysAtOnce keys;
  machine.SetKeySource(&keys);
  ASSERT_EQ(machine.WaitForKey(), WaitOutcome::kReady);
  for (int i = 0; i < 15; ++i) machine.TakeKey();
  EXPECT_EQ(machine.WaitForKey(), WaitOutcome::kEndRequested);  // no more keys
  EXPECT_EQ(trace.divisors.size(), kKeyboardBeepTicks);
}

TEST(KeyboardBeep, OnTheRealClockTheBeepSoundsFromTheKeyOn) {
  VURNU_SKIP_WITHOUT_THREADS("the real clock's timer thread");
  // The timer sleeps while nothing sounds and counts the time that passed when it wakes: that
  // time was silent, and the beep begins after it.
  NullStreams streams;
  Machine machine(ClockKind::kReal, streams);
  SpeakerTrace trace;
  machine.AddTickSink(&trace);
  machine.StartClock();
  constexpr auto kBeforeTheKey = std::chrono::milliseconds(300);
  std::this_thread::sleep_for(kBeforeTheKey);
  for (int i = 0; i < 15; ++i) ASSERT_TRUE(machine.PushKey({'a', 0x1E}));
  EXPECT_FALSE(machine.PushKey({'b', 0x30}));
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  machine.StopClock();

  std::vector<std::uint64_t> beep_ticks;
  for (std::size_t i = 0; i < trace.divisors.size(); ++i) {
    if (trace.divisors[i] == kKeyboardBeepDivisor) beep_ticks.push_back(trace.ticks[i]);
  }
  ASSERT_EQ(beep_ticks.size(), kKeyboardBeepTicks);
  EXPECT_EQ(beep_ticks.back() - beep_ticks.front() + 1, kKeyboardBeepTicks) << "all at once";
  // However late the thread started, the key came well after the clock's first tick.
  EXPECT_GT(beep_ticks.front(), PlayerTicksForMilliseconds(kBeforeTheKey.count() / 2));
}

}  // namespace
}  // namespace vurnu::machine
