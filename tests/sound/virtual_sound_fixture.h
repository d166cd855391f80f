// SPDX-License-Identifier: GPL-2.0-or-later
// A Sound on a virtual-clock machine whose speaker is recorded tick by tick.
#pragma once

#include <gtest/gtest.h>

#include "machine/machine.h"
#include "sound/sound.h"
#include "sound_test_support.h"

namespace vurnu::sound::testing {

class VirtualSound : public ::testing::Test {
 protected:
  VirtualSound() { machine_.AddTickSink(&recorder_); }

  // Lets the player run until it stops by itself.
  void PlayToEnd() {
    machine_.WaitForPlayer([] { return false; });
  }
  // Lets `ticks` player ticks pass.
  void AdvanceTicks(std::uint64_t ticks) {
    for (std::uint64_t i = 0; i < ticks; ++i) machine_.AdvanceOneTick();
  }
  std::uint64_t now() const { return machine_.ticks(); }

  // Everything stopped: nothing queued, the speaker off, and no change of it from now on but
  // the switch-off itself, which the recorder sees on the next tick.
  void ExpectAllSoundStopped() {
    EXPECT_EQ(sound_.QueuedNotes(0), 0);
    EXPECT_TRUE(sound_.QueuedEntries().empty());
    EXPECT_FALSE(machine_.speaker().on());
    const std::size_t changes = recorder_.changes().size();
    AdvanceTicks(1000);
    ASSERT_EQ(recorder_.changes().size(), changes + 1);
    EXPECT_EQ(recorder_.changes().back().divisor, 0);
  }

  QuietStreams streams_;
  machine::Machine machine_{machine::ClockKind::kVirtual, streams_};
  Sound sound_{machine_};
  SpeakerRecorder recorder_;
};

}  // namespace vurnu::sound::testing
