// SPDX-License-Identifier: GPL-2.0-or-later
// An end request from another thread (a closed window, a signal) ends a real-clock run in
// order whatever the game is waiting for: a room's keys, a foreground tune, a line input, the
// closing wait. The run is driven as a front-end drives it: another thread types keys at the
// game's waits for input, then asks the run to end.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "console/console_events.h"
#include "game/program.h"
#include "machine/machine.h"
#include "machine/pc_keyboard.h"
#include "picture/data_files.h"
#include "sound/sound.h"
#include "support/fake_streams.h"
#include "support/shadow_check.h"

namespace vurnu::testing {
namespace {

// Only a hang fails on it; a run that works takes a fraction of it.
constexpr auto kHangTimeout = std::chrono::seconds(60);

enum class EndAt {
  kFirstTick,     // as soon as the player ticks: the intro tune plays
  kAfterTheKeys,  // at the wait for input that typed the last burst, once it is typed
};

struct EndCase {
  const char* name;
  std::vector<std::string> bursts;  // typed one burst per wait for input, in order
  EndAt end_at;
  int expected_waits;
  bool ends_in_a_line_input;
  friend void PrintTo(const EndCase& c, std::ostream* out) { *out << c.name; }
};

machine::BiosKey KeyOf(char character) {
  // '!' stands for Ctrl-Break's (0, 0): the game never asks for it.
  if (character == '!') return {0, 0};
  return machine::CharacterKey(static_cast<std::uint8_t>(character));
}

// Sees the game's waits (game thread) and the first tick (timer thread); the test thread
// waits on it.
class Watcher : public console::ConsoleObserver, public machine::TickSink {
 public:
  explicit Watcher(machine::Machine& machine) : machine_(machine) {}

  void OnInputWaitBegins() override {
    {
      std::lock_guard lock(mutex_);
      ++waits_;
      in_line_input_ = machine_.line_input_active();
    }
    changed_.notify_all();
  }
  void OnTickDone(std::uint64_t /*tick*/, machine::SpeakerState /*speaker*/) override {
    if (ticked_.exchange(true)) return;
    { std::lock_guard lock(mutex_); }
    changed_.notify_all();
  }
  void GameFinished() {
    {
      std::lock_guard lock(mutex_);
      finished_ = true;
    }
    changed_.notify_all();
  }

  // False when the game finished first.
  bool WaitForWaits(int count) {
    return WaitUntil([&] { return waits_ >= count; });
  }
  bool WaitForFirstTick() {
    return WaitUntil([&] { return ticked_.load(); });
  }
  void WaitForTheGameToFinish() {
    WaitUntil([] { return false; });
  }

  int waits() {
    std::lock_guard lock(mutex_);
    return waits_;
  }
  bool in_line_input() {
    std::lock_guard lock(mutex_);
    return in_line_input_;
  }

 private:
  template <typename Condition>
  bool WaitUntil(Condition condition) {
    std::unique_lock lock(mutex_);
    if (!changed_.wait_for(lock, kHangTimeout, [&] { return finished_ || condition(); })) {
      std::fprintf(stderr, "the run hangs\n");
      std::abort();
    }
    return condition();
  }

  machine::Machine& machine_;
  std::mutex mutex_;
  std::condition_variable changed_;
  int waits_ = 0;
  bool in_line_input_ = false;
  bool finished_ = false;
  std::atomic<bool> ticked_{false};
};

// Octave 4's C, which none of the game's tunes has.
constexpr std::string_view kNoteAfterTheRun = "MBO4C";
constexpr auto kDivisorOfTheNoteAfterTheRun =
    static_cast<std::uint16_t>(machine::kTimerInputHz / 1047);

// Plays a note once the run is over and its clock stopped, ticking the player by hand, and
// gives the divisor the speaker sounds first: the note's own, unless music was left queued.
std::uint16_t FirstSoundAfterTheRun(machine::Machine& machine, sound::Sound& sound) {
  sound.PlayMusic(kNoteAfterTheRun);
  for (int tick = 0; tick < 10 && !machine.speaker().on(); ++tick) machine.AdvanceOneTick();
  return machine.speaker().divisor();
}

class EndRequest : public ::testing::TestWithParam<EndCase> {};

TEST_P(EndRequest, EndsTheRealClockRunInOrder) {
  const EndCase& c = GetParam();
  FakeStreams streams;
  machine::Machine machine(machine::ClockKind::kReal, streams);
  machine.SetInteractiveKeys(true);
  Watcher watcher(machine);
  console::ConsoleEvents console_events;
  console_events.Add(&watcher);
  ShadowCheck shadow_check(machine.screen());
  machine.screen().AddObserver(&shadow_check);
  machine.AddTickSink(&watcher);
  sound::Sound sound(machine);
  const picture::DataFiles files({VURNU_TEST_ASSETS_DIR});
  machine.StartClock();

  int exit_code = -1;
  std::thread game([&] {
    exit_code = game::RunProgram(machine, sound, files, game::Language::kFinnish, console_events);
    watcher.GameFinished();
  });

  bool reached = true;
  if (c.end_at == EndAt::kFirstTick) {
    reached = watcher.WaitForFirstTick();
  } else {
    for (std::size_t i = 0; i < c.bursts.size() && reached; ++i) {
      reached = watcher.WaitForWaits(static_cast<int>(i) + 1);
      for (char character : c.bursts[i]) machine.PushKey(KeyOf(character));
    }
  }
  machine.RequestEnd();
  watcher.WaitForTheGameToFinish();
  game.join();
  machine.StopClock();

  EXPECT_TRUE(reached) << "the game finished before the end was asked for";
  EXPECT_EQ(exit_code, 0);
  EXPECT_EQ(watcher.waits(), c.expected_waits);
  EXPECT_EQ(watcher.in_line_input(), c.ends_in_a_line_input);
  // The closing steps stopped the music, and left none of it in the queue.
  EXPECT_FALSE(machine.speaker().on());
  EXPECT_EQ(FirstSoundAfterTheRun(machine, sound), kDivisorOfTheNoteAfterTheRun);
}

const EndCase kEndCases[] = {
    // Blocked in the foreground PlayMusic of the intro tune: no wait for input came.
    {"DuringTheIntroTune", {}, EndAt::kFirstTick, 0, false},
    // Blocked in the teleport hall's key loop.
    {"AtARoomsKeys", {"\r", "\x1b", ""}, EndAt::kAfterTheKeys, 3, false},
    // Blocked in the line input at the lock, part of the code typed.
    {"InTheLineInputAtTheLock",
     {"\r", "\x1b", "T", "L", "I", "P", "L", "E", "QX6"},
     EndAt::kAfterTheKeys,
     9,
     true},
    // Ctrl-Break at the lock: blocked in the closing "Hit any key" wait.
    {"InTheClosingWait",
     {"\r", "\x1b", "T", "L", "I", "P", "L", "E", "QX6!", ""},
     EndAt::kAfterTheKeys,
     10,
     false},
};

INSTANTIATE_TEST_SUITE_P(Game, EndRequest, ::testing::ValuesIn(kEndCases),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

}  // namespace
}  // namespace vurnu::testing
