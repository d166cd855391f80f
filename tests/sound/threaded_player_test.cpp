// SPDX-License-Identifier: GPL-2.0-or-later
// The player on a real clock: another thread owns the tick and calls AdvanceOneTick while the
// game thread queues music and blocks in its waits. Meant to run under ThreadSanitizer too.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "machine/machine.h"
#include "sound/sound.h"
#include "sound_test_support.h"
#include "support/threads_available.h"

namespace vurnu::sound {
namespace {

using testing::AsHeard;
using testing::Heard;

class ThreadedPlayer : public ::testing::Test {
 protected:
  // With `ticks_per_burst` above 1 the clock ticks as an audio device's callback does: that
  // many ticks at once, then a pause (of a millisecond, to keep the test short).
  explicit ThreadedPlayer(int ticks_per_burst = 1) : ticks_per_burst_(ticks_per_burst) {}
  ~ThreadedPlayer() override { StopClock(); }

  void SetUp() override {
    VURNU_SKIP_WITHOUT_THREADS("the clock's own thread ticks while the test's thread waits");
    machine_.AddTickSink(&recorder_);
    clock_ = std::thread([this] {
      while (!stop_clock_.load()) {
        for (int i = 0; i < ticks_per_burst_; ++i) machine_.AdvanceOneTick();
        if (ticks_per_burst_ == 1) {
          std::this_thread::yield();
        } else {
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
      }
    });
  }

  void StopClock() {
    stop_clock_.store(true);
    if (clock_.joinable()) clock_.join();
  }
  // Blocks until the player has stopped by itself.
  void WaitUntilIdle() {
    machine_.WaitForPlayer([] { return false; });
  }
  // Blocks until `ticks` more player ticks have passed.
  void WaitTicks(std::uint64_t ticks) {
    const std::uint64_t until = machine_.ticks() + ticks;
    machine_.WaitForPlayer([&] { return machine_.ticks() >= until; });
  }

  const int ticks_per_burst_;
  testing::QuietStreams streams_;
  machine::Machine machine_{machine::ClockKind::kReal, streams_};
  Sound sound_{machine_};
  testing::SpeakerRecorder recorder_;  // written by the clock thread; read after StopClock()
  std::atomic<bool> stop_clock_{false};
  std::thread clock_;
};

TEST_F(ThreadedPlayer, IntroTuneSoundsInFullAndTheCallNeverReturnsEarly) {
  sound_.PlayMusic(testing::kIntroTune);
  const std::uint64_t returned_at = machine_.ticks();
  EXPECT_LE(sound_.QueuedNotes(0), 1);
  WaitUntilIdle();
  StopClock();

  EXPECT_EQ(recorder_.HeardEntries(), AsHeard(testing::IntroTuneEntries()));
  ASSERT_TRUE(recorder_.last_off_tick());
  // The game thread may wake late, but never before the last 301 ticks.
  EXPECT_GE(returned_at + 301, *recorder_.last_off_tick());
}

TEST_F(ThreadedPlayer, ALongBackgroundStringWaitsForRoomAndLosesNothing) {
  std::string music = "MB";
  std::vector<QueueEntry> expected;
  for (int n = 1; n <= 60; ++n) {
    music += 'N';
    music += std::to_string(n);
  }
  sound_.PlayMusic(music);
  WaitUntilIdle();
  StopClock();

  // 60 notes of a quarter at tempo 120, each a sound part and a gap.
  const std::vector<Heard> heard = recorder_.HeardEntries();
  ASSERT_EQ(heard.size(), 120u);
  for (std::size_t i = 0; i < heard.size(); i += 2) {
    EXPECT_EQ(heard[i].ticks, 262u);
    EXPECT_EQ(heard[i + 1], (Heard{machine::kSilentDivisor, 37}));
    if (i > 0) {
      EXPECT_LT(heard[i].divisor, heard[i - 2].divisor) << "each note above the last";
    }
  }
}

TEST_F(ThreadedPlayer, StoppingWhilePlayingSilencesAtOnceAndDropsTheRest) {
  // The speaker's change count right after each stop: every change made after the stop has a
  // higher one. (The ticks cannot tell: a tick that has begun but not yet run the player may
  // play the next round's first note.)
  std::vector<std::uint32_t> stopped_at;
  for (int round = 0; round < 50; ++round) {
    sound_.PlayMusic("MBT255L64CDEFGABCDEFGAB");
    WaitTicks(static_cast<std::uint64_t>(round % 7) * 5);
    sound_.Tone(5, 0.0f);
    stopped_at.push_back(machine_.speaker().state().change_count);
    EXPECT_EQ(sound_.QueuedNotes(0), 0);
    EXPECT_FALSE(machine_.speaker().on());
  }
  WaitTicks(50);
  EXPECT_FALSE(machine_.speaker().on()) << "nothing sounds after the last stop";
  sound_.Tone(400, 1.0f);
  WaitUntilIdle();
  StopClock();

  // Nothing a stop dropped sounds later, once the next music starts the player again: after
  // each stop the next sound is a later round's first note, or the tone after the last round.
  // (The recorder sees the speaker once a tick, so a switch-off the next note follows within
  // the tick goes unseen: only the sounds are looked at.)
  const std::vector<testing::SpeakerRecorder::Change>& changes = recorder_.changes();
  for (std::size_t round = 0; round < stopped_at.size(); ++round) {
    SCOPED_TRACE("after the stop of round " + std::to_string(round + 1));
    const auto next = std::find_if(changes.begin(), changes.end(), [&](const auto& change) {
      return change.change_count > stopped_at[round] && change.divisor != 0;
    });
    ASSERT_NE(next, changes.end());
    if (round + 1 == stopped_at.size() || next->divisor != testing::DivisorOf(1047)) {
      EXPECT_EQ(next->divisor, testing::DivisorOf(400));
    }
  }
}

// Short notes queued one call at a time race the player's stop at the end of the queue.
TEST_F(ThreadedPlayer, NotesQueuedAsThePlayerStopsAreNeverStranded) {
  constexpr int kNotes = 400;
  for (int i = 0; i < kNotes; ++i) {
    // Alternate modes, so the foreground waits race the player too.
    sound_.PlayMusic(i % 2 == 0 ? "MBMLT255L64A" : "MFMLT255L64A");
    if (i % 3 == 0) std::this_thread::yield();
  }
  WaitUntilIdle();
  StopClock();

  const std::vector<Heard> heard = recorder_.HeardEntries();
  EXPECT_EQ(heard.size(), static_cast<std::size_t>(kNotes));
  for (const Heard& entry : heard) EXPECT_EQ(entry, (Heard{testing::DivisorOf(1760), 7}));
}

class BurstingClock : public ThreadedPlayer {
 protected:
  BurstingClock() : ThreadedPlayer(8) {}
};

// A foreground call returns on the one tick its condition holds, though the clock advances
// eight at once, faster than the game thread wakes: so the two victory strings still sound as
// one tune, without a break between them.
TEST_F(BurstingClock, ForegroundStringsJoinThoughTheTicksComeInBursts) {
  for (int round = 0; round < 3; ++round) {
    sound_.PlayMusic(testing::kVictoryTuneLow);
    sound_.PlayMusic(testing::kVictoryTuneHigh);
    WaitUntilIdle();
  }
  StopClock();

  std::vector<QueueEntry> tune = testing::VictoryTuneEntries(1);
  const std::vector<QueueEntry> high = testing::VictoryTuneEntries(2);
  tune.insert(tune.end(), high.begin(), high.end());
  std::vector<QueueEntry> expected;
  for (int round = 0; round < 3; ++round) expected.insert(expected.end(), tune.begin(), tune.end());
  EXPECT_EQ(recorder_.HeardEntries(), AsHeard(expected));
  // Switched off only at the end of each joined tune.
  std::vector<std::size_t> offs;
  for (std::size_t i = 0; i < recorder_.changes().size(); ++i) {
    if (recorder_.changes()[i].divisor == 0) offs.push_back(i);
  }
  EXPECT_EQ(offs, (std::vector<std::size_t>{40, 81, 122}));
}

}  // namespace
}  // namespace vurnu::sound
