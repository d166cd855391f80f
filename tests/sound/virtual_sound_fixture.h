// SPDX-License-Identifier: GPL-2.0-or-later
// A Sound on a virtual-clock machine whose speaker is recorded tick by tick.
#pragma once

#include <gtest/gtest.h>

#include <vector>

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

  // Everything stopped: no note counted, the speaker off, no change of it from now on but the
  // switch-off itself (which the recorder sees on the next tick), and nothing left queued.
  void ExpectAllSoundStopped() {
    EXPECT_EQ(sound_.QueuedNotes(0), 0);
    EXPECT_FALSE(machine_.speaker().on());
    const std::size_t changes = recorder_.changes().size();
    AdvanceTicks(1000);
    ASSERT_EQ(recorder_.changes().size(), changes + 1);
    EXPECT_EQ(recorder_.changes().back().divisor, 0);
    ExpectANewToneSoundsAlone();
  }

  // Nothing is left queued: a tone played now is all the speaker sounds from here on. Whatever
  // a stop left in the queue would sound first, once the tone starts the player again.
  void ExpectANewToneSoundsAlone() {
    std::vector<Heard> expected = recorder_.HeardEntries();
    expected.push_back({DivisorOf(400), 33});
    sound_.Tone(400, 1.0f);
    PlayToEnd();
    EXPECT_EQ(recorder_.HeardEntries(), expected);
  }

  QuietStreams streams_;
  machine::Machine machine_{machine::ClockKind::kVirtual, streams_};
  Sound sound_{machine_};
  SpeakerRecorder recorder_;
};

}  // namespace vurnu::sound::testing
