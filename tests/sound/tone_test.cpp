// SPDX-License-Identifier: GPL-2.0-or-later
// Tone on a virtual clock: the entry each call queues, the calls that stop the program, and
// its waits.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <sstream>
#include <vector>

#include "support/case_name.h"
#include "virtual_sound_fixture.h"

namespace vurnu::sound {
namespace {

using testing::AsHeard;
using testing::FatalErrorOf;
using testing::Gap;
using testing::Silence;
using testing::Sounding;
using testing::VirtualSound;

using Tone = VirtualSound;

struct ToneCase {
  std::int16_t frequency_hz;
  float duration_clock_ticks;
  std::optional<QueueEntry> queued;  // nullopt: nothing queued
  bool refused = false;
  friend void PrintTo(const ToneCase& c, std::ostream* out) {
    *out << c.frequency_hz << " Hz for " << c.duration_clock_ticks << " clock ticks";
  }
};

class ToneCall : public VirtualSound, public ::testing::WithParamInterface<ToneCase> {};

TEST_P(ToneCall, SoundsItsEntryOrRefuses) {
  const ToneCase& c = GetParam();
  const std::optional<std::uint16_t> error =
      FatalErrorOf([&] { sound_.Tone(c.frequency_hz, c.duration_clock_ticks); });
  if (c.refused) {
    EXPECT_EQ(error, console::kIllegalFunctionCall);
  } else {
    EXPECT_EQ(error, std::nullopt);
  }
  EXPECT_EQ(now(), 0u) << "a tone never waits for itself";
  EXPECT_EQ(sound_.QueuedNotes(0), c.queued ? 1 : 0) << "a tone counts as a note";
  std::vector<QueueEntry> expected;
  if (c.queued) expected.push_back(*c.queued);
  PlayToEnd();
  EXPECT_EQ(recorder_.HeardEntries(), AsHeard(expected));
  ExpectANewToneSoundsAlone();  // the call left nothing else in the queue
}

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Cases, ToneCall,
    ::testing::Values(
        // The game's tone: 0.444 x 22 = 9.768, 10 units, 15 ticks.
        ToneCase{400, 0.444f, Sounding(400, 15)},
        // Duration 0 and durations below half a unit do nothing, whatever the frequency.
        ToneCase{5, 0.0f, std::nullopt}, ToneCase{5, -0.0f, std::nullopt},
        ToneCase{5, 0.02f, std::nullopt}, ToneCase{-5, 0.02f, std::nullopt},
        ToneCase{5, 1.0f, std::nullopt, true}, ToneCase{36, 1.0f, std::nullopt, true},
        ToneCase{1, 1.0f, std::nullopt, true}, ToneCase{-1, 1.0f, std::nullopt, true},
        ToneCase{-32768, 1.0f, std::nullopt, true},
        // One clock tick is 22 units, 33 ticks.
        ToneCase{37, 1.0f, Sounding(37, 33)}, ToneCase{32767, 1.0f, Sounding(32767, 33)},
        ToneCase{0, 18.2f, Silence(600)},
        // Halves round to even: 5.5 units to 6, 16.5 to 16.
        ToneCase{400, 0.25f, Sounding(400, 9)}, ToneCase{400, 0.75f, Sounding(400, 24)},
        // The longest entry, and the durations beyond the limit.
        ToneCase{400, 1986.0f, Sounding(400, 65535)}, ToneCase{400, 60000.0f, Sounding(400, 65535)},
        ToneCase{400, 65534.5f, Sounding(400, 65535)}, ToneCase{400, 65535.5f, std::nullopt, true},
        ToneCase{400, 65536.0f, std::nullopt, true},
        ToneCase{400, 2147483648.0f, std::nullopt, true}, ToneCase{400, 1e30f, std::nullopt, true},
        ToneCase{400, kInfinity, std::nullopt, true}, ToneCase{400, kNaN, std::nullopt, true},
        // Negative durations are refused before the frequency is looked at.
        ToneCase{400, -1.0f, std::nullopt, true}, ToneCase{5, -0.01f, std::nullopt, true},
        ToneCase{400, -kInfinity, std::nullopt, true}),
    [](const auto& case_info) {
      std::ostringstream text;
      text << case_info.param.frequency_hz << " Hz for " << case_info.param.duration_clock_ticks;
      return vurnu::testing::CaseName(case_info.index, text.str());
    });

TEST_F(Tone, TheGamesToneSoundsFifteenTicksAfterReturningAtOnce) {
  sound_.Tone(400, 0.444f);
  EXPECT_EQ(now(), 0u);
  EXPECT_EQ(sound_.QueuedNotes(0), 1);
  PlayToEnd();
  EXPECT_EQ(recorder_.HeardEntries(), AsHeard({Sounding(400, 15)}));
}

TEST_F(Tone, DurationZeroStopsEverything) {
  sound_.PlayMusic("MBCDEFG");
  AdvanceTicks(10);
  ASSERT_TRUE(machine_.speaker().on());
  sound_.Tone(5, 0.0f);
  ExpectAllSoundStopped();
}

TEST_F(Tone, InForegroundWaitsForTheMusicFirst) {
  sound_.PlayMusic("MBCDE");
  sound_.PlayMusic("MF");  // returns on D's last sounding tick
  AdvanceTicks(100);       // well into E's sound part: note count 0, many ticks left
  const std::uint64_t e_began_at = 1 + 299 + 299;
  sound_.Tone(400, 1.0f);
  EXPECT_EQ(now(), e_began_at + 261) << "waits until E's sound part has one tick left";
  PlayToEnd();
  const std::vector<testing::Heard> heard = recorder_.HeardEntries();
  ASSERT_GE(heard.size(), 2u);
  const std::vector<testing::Heard> tail(heard.end() - 2, heard.end());
  EXPECT_EQ(tail, AsHeard({testing::Gap(37), Sounding(400, 33)}));
}

// Duration 0 and durations below half a unit end the call before the foreground wait. Both
// are called well into E's sound part, where a tone would wait (see above).
TEST_F(Tone, InForegroundATooShortToneNeitherWaitsNorAddsToTheMusic) {
  sound_.PlayMusic("MBCDE");
  sound_.PlayMusic("MF");
  AdvanceTicks(100);
  const std::uint64_t called_at = now();
  EXPECT_EQ(FatalErrorOf([&] { sound_.Tone(5, 0.02f); }), std::nullopt);
  EXPECT_EQ(now(), called_at);
  PlayToEnd();
  EXPECT_EQ(recorder_.HeardEntries(), AsHeard({Sounding(1047, 262), Gap(37), Sounding(1175, 262),
                                               Gap(37), Sounding(1319, 262), Gap(37)}));
}

TEST_F(Tone, InForegroundDurationZeroStopsWithoutWaitingForTheMusic) {
  sound_.PlayMusic("MBCDE");
  sound_.PlayMusic("MF");
  AdvanceTicks(100);
  const std::uint64_t called_at = now();
  ASSERT_TRUE(machine_.speaker().on()) << "E sounds, its gap still to come";
  EXPECT_EQ(FatalErrorOf([&] { sound_.Tone(5, 0.0f); }), std::nullopt);
  EXPECT_EQ(now(), called_at);
  ExpectAllSoundStopped();
}

TEST_F(Tone, InBackgroundWaitsForRoomInAFullQueue) {
  std::string music = "MB";
  for (int i = 0; i < 19; ++i) music += "C";
  sound_.PlayMusic(music);
  ASSERT_EQ(now(), 0u) << "its 38 entries fit the queue";
  sound_.Tone(400, 1.0f);
  EXPECT_EQ(now(), 1u) << "room came when the player took the first C";
  PlayToEnd();
  EXPECT_EQ(recorder_.HeardEntries().size(), 39u);
  EXPECT_EQ(recorder_.HeardEntries().back(), AsHeard({Sounding(400, 33)}).front());
}

}  // namespace
}  // namespace vurnu::sound
