// SPDX-License-Identifier: GPL-2.0-or-later
// PlayMusic end to end on a virtual clock: the entries as the speaker sounds them, when each
// call returns, and what a call leaves for the next.
#include <gtest/gtest.h>

#include <string>

#include "sound/music_interpreter.h"
#include "support/case_name.h"
#include "virtual_sound_fixture.h"

namespace vurnu::sound {
namespace {

using testing::AsHeard;
using testing::Gap;
using testing::Heard;
using testing::Sounding;
using testing::VirtualSound;

using PlayMusic = VirtualSound;

TEST_F(PlayMusic, IntroTuneSoundsItsTableAndReturns301TicksBeforeTheEnd) {
  sound_.PlayMusic(testing::kIntroTune);
  const std::uint64_t returned_at = now();
  EXPECT_EQ(sound_.QueuedNotes(0), 1);
  PlayToEnd();

  EXPECT_EQ(recorder_.HeardEntries(), AsHeard(testing::IntroTuneEntries()));
  ASSERT_FALSE(recorder_.changes().empty());
  EXPECT_EQ(recorder_.changes().front().tick, 1u) << "the first note begins on the first tick";
  ASSERT_TRUE(recorder_.last_off_tick());
  EXPECT_EQ(*recorder_.last_off_tick() - 1, 1855u);
  EXPECT_EQ(*recorder_.last_off_tick() - returned_at, 301u);
  EXPECT_EQ(returned_at - recorder_.changes().front().tick, 1554u);
}

TEST_F(PlayMusic, VictoryTunesJoinIntoOneRunWithNoBreak) {
  sound_.PlayMusic(testing::kVictoryTuneLow);
  const std::uint64_t low_returned_at = now();
  sound_.PlayMusic(testing::kVictoryTuneHigh);
  const std::uint64_t high_returned_at = now();
  PlayToEnd();

  std::vector<QueueEntry> both = testing::VictoryTuneEntries(1);
  const std::vector<QueueEntry> high = testing::VictoryTuneEntries(2);
  both.insert(both.end(), high.begin(), high.end());
  EXPECT_EQ(recorder_.HeardEntries(), AsHeard(both));
  // 40 entries and one switch-off at the very end.
  ASSERT_EQ(recorder_.changes().size(), 41u);
  const std::uint64_t high_began_at = recorder_.changes()[20].tick;
  EXPECT_EQ(high_began_at, 1u + 1042u);
  EXPECT_EQ(high_began_at - low_returned_at, 148u);
  EXPECT_EQ(*recorder_.last_off_tick() - high_began_at, 1042u);
  EXPECT_EQ(*recorder_.last_off_tick() - high_returned_at, 148u);
}

TEST_F(PlayMusic, OneNoteInForegroundReturnsAtOnceAndTheNoteSoundsInFull) {
  sound_.PlayMusic("MFA");
  EXPECT_EQ(now(), 0u);
  EXPECT_EQ(sound_.QueuedNotes(0), 1);
  PlayToEnd();
  EXPECT_EQ(recorder_.HeardEntries(), AsHeard({Sounding(1760, 262), Gap(37)}));
}

TEST_F(PlayMusic, NothingQueuedInForegroundReturnsAtOnceWhenIdle) {
  sound_.PlayMusic("");
  sound_.PlayMusic("MF");
  EXPECT_EQ(now(), 0u);
  EXPECT_TRUE(recorder_.changes().empty());
}

TEST_F(PlayMusic, NothingQueuedInForegroundWaitsForEarlierMusic) {
  sound_.PlayMusic("MBCDE");
  EXPECT_EQ(now(), 0u);
  EXPECT_EQ(sound_.QueuedNotes(0), 3);
  sound_.PlayMusic("MF");
  // The last tick of D's sound part: C (262 + 37 ticks) began on tick 1.
  EXPECT_EQ(now(), 1u + 299u + 261u);
  EXPECT_EQ(sound_.QueuedNotes(0), 1);
}

TEST_F(PlayMusic, TheModeAtTheEndOfTheStringDecidesWhetherTheCallWaits) {
  sound_.PlayMusic("MFCDEMB");
  EXPECT_EQ(now(), 0u) << "ended in background mode";
  sound_.StopPlayer();
  sound_.PlayMusic("MBCDEMF");
  // The last tick of D's sound part: C (262 + 37 ticks) began on tick 1.
  EXPECT_EQ(now(), 1u + 299u + 261u) << "ended in foreground mode";
}

TEST_F(PlayMusic, QueuedNotesCountsOnlyNotesNotYetBegun) {
  sound_.PlayMusic("MBCP4D");
  EXPECT_EQ(sound_.QueuedNotes(0), 3);
  EXPECT_EQ(sound_.QueuedNotes(-7), 3);
  AdvanceTicks(1);  // C begins
  EXPECT_EQ(sound_.QueuedNotes(0), 2);
  AdvanceTicks(262);  // C's gap begins: not a note
  EXPECT_EQ(sound_.QueuedNotes(0), 2);
  AdvanceTicks(37);  // the pause begins
  EXPECT_EQ(sound_.QueuedNotes(0), 1);
  PlayToEnd();
  EXPECT_EQ(sound_.QueuedNotes(0), 0);
}

TEST_F(PlayMusic, SettingsCarryOverFromOneCallToTheNext) {
  sound_.PlayMusic("MBO2L8");
  sound_.PlayMusic("AA");
  EXPECT_EQ(now(), 0u) << "still in background: in foreground the call waits for the first A";
  PlayToEnd();
  // Octave 2, eighths at tempo 120: 87 units of sound, 12 of gap.
  EXPECT_EQ(recorder_.HeardEntries(),
            AsHeard({Sounding(440, 130), Gap(18), Sounding(440, 130), Gap(18)}));
}

TEST_F(PlayMusic, AStringThatFailsPartWayKeepsWhatItDid) {
  const auto error = testing::FatalErrorOf([&] { sound_.PlayMusic("MBO2AB,C"); });
  EXPECT_EQ(error, console::kIllegalFunctionCall);
  EXPECT_EQ(sound_.QueuedNotes(0), 2);
  // The failed call did not start the player.
  EXPECT_EQ(now(), 0u);
  PlayToEnd();
  EXPECT_TRUE(recorder_.changes().empty());

  // Its notes wait in the queue and its settings stay: the next call, still in background,
  // returns at once and its C follows them in octave 2.
  sound_.PlayMusic("C");
  EXPECT_EQ(now(), 0u);
  PlayToEnd();
  EXPECT_EQ(recorder_.HeardEntries(), AsHeard({Sounding(440, 262), Gap(37), Sounding(494, 262),
                                               Gap(37), Sounding(262, 262), Gap(37)}));
}

TEST_F(PlayMusic, AStopAfterAFailureDropsWhatWasQueued) {
  testing::FatalErrorOf([&] { sound_.PlayMusic("MBAB,"); });
  sound_.StopPlayer();
  EXPECT_EQ(sound_.QueuedNotes(0), 0);
  ExpectANewToneSoundsAlone();
}

// More than 19 notes in normal articulation overflow the 38-entry queue: the call waits for
// room in either mode, and every entry is heard once.
struct LongStringCase {
  const char* mode;
  const char* before;  // an odd number of entries first makes a note's gap miss the queue
  friend void PrintTo(const LongStringCase& c, std::ostream* out) {
    *out << c.mode << " after \"" << c.before << '"';
  }
};

class LongString : public VirtualSound, public ::testing::WithParamInterface<LongStringCase> {};

TEST_P(LongString, WaitsForRoomAndLosesOrDoublesNothing) {
  std::string music = std::string(GetParam().mode) + GetParam().before;
  for (int n = 1; n <= 25; ++n) {
    music += 'N';
    music += std::to_string(n);
  }

  std::vector<QueueEntry> expected;
  {
    class All : public EntrySink {
     public:
      explicit All(std::vector<QueueEntry>& out) : out_(out) {}
      bool TryAdd(const QueueEntry& entry) override {
        out_.push_back(entry);
        return true;
      }
      void WaitForRoom() override {}

     private:
      std::vector<QueueEntry>& out_;
    } all(expected);
    MusicState state;
    InterpretMusic(music, state, all);
  }
  ASSERT_GT(expected.size(), 38u);

  sound_.PlayMusic(music);
  EXPECT_GT(now(), 0u) << "the call had to wait for room";
  PlayToEnd();
  EXPECT_EQ(recorder_.HeardEntries(), AsHeard(expected));
}

INSTANTIATE_TEST_SUITE_P(Cases, LongString,
                         ::testing::Values(LongStringCase{"MB", ""}, LongStringCase{"MB", "MLN1MN"},
                                           LongStringCase{"MF", ""},
                                           LongStringCase{"MF", "MLN1MN"}),
                         [](const auto& case_info) {
                           return vurnu::testing::CaseName(std::string(case_info.param.mode) + " " +
                                                           case_info.param.before);
                         });

TEST_F(PlayMusic, BackgroundReturnsOnceTheWholeStringIsQueued) {
  std::string music = "MB";
  for (int n = 1; n <= 25; ++n) music += "C";
  sound_.PlayMusic(music);
  // 50 entries, 38 of them at once: the call returned on the very tick the player took the
  // twelfth, which made room for the last.
  ASSERT_EQ(recorder_.changes().size(), 12u);
  EXPECT_EQ(recorder_.changes().back().tick, now());
}

TEST_F(PlayMusic, StopPlayerSilencesAndEmptiesEverything) {
  sound_.PlayMusic("MBCDEFGAB");
  AdvanceTicks(100);
  sound_.StopPlayer();
  ExpectAllSoundStopped();
}

TEST_F(PlayMusic, ConsoleBellWaitsForMusicThenSoundsToItsEnd) {
  sound_.PlayMusic("MBC");
  sound_.ConsoleBell();
  const std::vector<Heard> expected = {{testing::DivisorOf(1047), 262},
                                       {machine::kSilentDivisor, 37},
                                       {testing::DivisorOf(896), 146}};
  EXPECT_EQ(recorder_.HeardEntries(), expected);
  EXPECT_EQ(recorder_.last_off_tick(), now());
}

}  // namespace
}  // namespace vurnu::sound
