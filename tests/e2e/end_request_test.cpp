// SPDX-License-Identifier: GPL-2.0-or-later
// An end request from another thread (a closed window, a signal) ends a real-clock run in
// order whatever the game is waiting for: a room's keys, a foreground tune, a line input, the
// closing wait. The run is driven as a front-end drives it: another thread types keys at the
// game's waits for input, then asks the run to end. SIGINT asks it too, except while a line
// input waits: there it is typed as Ctrl-C, whose break leads to the closing wait.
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

#include "app/native_host_files.h"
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

enum class EndBy {
  kClosedWindow,  // Machine::RequestEnd
  kSigint,        // Machine::Interrupt, as the signal watcher calls it
};

struct EndCase {
  const char* name;
  std::vector<std::string> bursts;  // typed one burst per wait for input, in order
  EndAt end_at;
  int expected_waits;
  bool ends_in_a_line_input;  // where SIGINT is a key
};

struct EndRun {
  EndCase at;
  EndBy by;
  friend void PrintTo(const EndRun& r, std::ostream* out) {
    *out << r.at.name << (r.by == EndBy::kSigint ? " by SIGINT" : " by a closed window");
  }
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
  void OnInputWaitBegins() override {
    {
      std::lock_guard lock(mutex_);
      ++waits_;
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

  std::mutex mutex_;
  std::condition_variable changed_;
  int waits_ = 0;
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

class EndRequest : public ::testing::TestWithParam<EndRun> {};

TEST_P(EndRequest, EndsTheRealClockRunInOrder) {
  const EndCase& c = GetParam().at;
  const bool typed_as_ctrl_c = GetParam().by == EndBy::kSigint && c.ends_in_a_line_input;
  FakeStreams streams;
  machine::Machine machine(machine::ClockKind::kReal, streams);
  machine.SetInteractiveKeys(true);
  Watcher watcher;
  console::ConsoleEvents console_events;
  console_events.Add(&watcher);
  ShadowCheck shadow_check(machine.screen());
  machine.screen().AddObserver(&shadow_check);
  machine.AddTickSink(&watcher);
  sound::Sound sound(machine);
  const picture::DataFiles files({VURNU_TEST_ASSETS_DIR});
  app::NativeHostFiles host_files;
  machine.StartClock();

  int exit_code = -1;
  std::thread game([&] {
    exit_code = game::RunProgram(machine, sound, host_files, files, game::Language::kFinnish,
                                 console_events);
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
  if (GetParam().by == EndBy::kSigint) {
    machine.Interrupt();
  } else {
    machine.RequestEnd();
  }
  // Typed as Ctrl-C, SIGINT leaves the game running on to its closing wait: the window is
  // closed there. Anything else has ended the run, and no wait follows.
  const bool waited_again = watcher.WaitForWaits(c.expected_waits + 1);
  if (waited_again) machine.RequestEnd();
  watcher.WaitForTheGameToFinish();
  game.join();
  machine.StopClock();

  EXPECT_TRUE(reached) << "the game finished before the end was asked for";
  EXPECT_EQ(exit_code, 0);
  EXPECT_EQ(waited_again, typed_as_ctrl_c);
  EXPECT_EQ(watcher.waits(), c.expected_waits + (typed_as_ctrl_c ? 1 : 0));
  // An end request, never a key a wait took, ended the run.
  EXPECT_TRUE(machine.end_requested());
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

std::vector<EndRun> EveryCaseEachWay() {
  std::vector<EndRun> runs;
  for (const EndCase& c : kEndCases) {
    for (const EndBy by : {EndBy::kClosedWindow, EndBy::kSigint}) runs.push_back({c, by});
  }
  return runs;
}

INSTANTIATE_TEST_SUITE_P(Game, EndRequest, ::testing::ValuesIn(EveryCaseEachWay()),
                         [](const auto& case_info) {
                           return std::string(case_info.param.at.name) +
                                  (case_info.param.by == EndBy::kSigint ? "_BySigint"
                                                                        : "_ByClosedWindow");
                         });

}  // namespace
}  // namespace vurnu::testing
