// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <vector>

#include "machine/machine.h"
#include "machine/standard_streams.h"

namespace vurnu::machine {
namespace {

class SpeakerTrace : public TickSink {
 public:
  void OnTickDone(std::uint64_t /*tick*/, SpeakerState speaker) override {
    divisors.push_back(speaker.divisor);
  }
  std::vector<std::uint16_t> divisors;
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

}  // namespace
}  // namespace vurnu::machine
