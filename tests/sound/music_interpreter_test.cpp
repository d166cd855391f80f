// SPDX-License-Identifier: GPL-2.0-or-later
// The music-string language on its own: what each string puts into the queue and does to the
// music settings, with no player involved.
#include "sound/music_interpreter.h"

#include <gtest/gtest.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "sound/music_state.h"
#include "sound_test_support.h"
#include "support/case_name.h"

namespace vurnu::sound {
namespace {

using testing::FatalErrorOf;
using testing::Gap;
using testing::Silence;
using testing::Sounding;

// A queue of `capacity` entries; waiting for room hands the oldest entry on to the output.
class LimitedSink : public EntrySink {
 public:
  explicit LimitedSink(std::size_t capacity) : capacity_(capacity) {}
  bool TryAdd(const QueueEntry& entry) override {
    if (queued_.size() >= capacity_) return false;
    queued_.push_back(entry);
    return true;
  }
  void WaitForRoom() override {
    ++waits_;
    played_.push_back(queued_.front());
    queued_.pop_front();
  }
  std::vector<QueueEntry> AllEntries() const {
    std::vector<QueueEntry> all = played_;
    all.insert(all.end(), queued_.begin(), queued_.end());
    return all;
  }
  int waits() const { return waits_; }

 private:
  std::size_t capacity_;
  std::deque<QueueEntry> queued_;
  std::vector<QueueEntry> played_;
  int waits_ = 0;
};

struct Outcome {
  std::vector<QueueEntry> entries;
  MusicState state;
  std::optional<std::uint16_t> error;
};

Outcome Interpret(std::string_view music, MusicState state = {}) {
  LimitedSink sink(1000);
  const std::optional<std::uint16_t> error =
      FatalErrorOf([&] { InterpretMusic(music, state, sink); });
  return {sink.AllEntries(), state, error};
}

// Each case named by its music string.
constexpr auto kByMusic = [](const auto& case_info) {
  return vurnu::testing::CaseName(case_info.index, case_info.param.music);
};

// A quarter note at tempo 120 in normal articulation: 175 units of sound, 25 of gap.
std::vector<QueueEntry> NormalQuarter(std::uint16_t pitch_hz) {
  return {Sounding(pitch_hz, 262), Gap(37)};
}

TEST(MusicInterpreter, IntroTuneGivesTheTwentyNineEntriesOfItsTable) {
  const Outcome outcome = Interpret(testing::kIntroTune);
  ASSERT_EQ(outcome.error, std::nullopt);
  EXPECT_EQ(outcome.entries, testing::IntroTuneEntries());
}

TEST(MusicInterpreter, VictoryTunesGiveTwentyEntriesEach) {
  EXPECT_EQ(Interpret(testing::kVictoryTuneLow).entries, testing::VictoryTuneEntries(1));
  EXPECT_EQ(Interpret(testing::kVictoryTuneHigh).entries, testing::VictoryTuneEntries(2));
}

// Strings that play, with the entries they queue from the initial settings (foreground,
// tempo 120, normal articulation, length 4, octave 4).
struct PlayCase {
  const char* music;
  std::vector<QueueEntry> entries;
  friend void PrintTo(const PlayCase& c, std::ostream* out) { *out << '"' << c.music << '"'; }
};

class MusicThatPlays : public ::testing::TestWithParam<PlayCase> {};

TEST_P(MusicThatPlays, QueuesExactlyTheseEntries) {
  const Outcome outcome = Interpret(GetParam().music);
  ASSERT_EQ(outcome.error, std::nullopt);
  EXPECT_EQ(outcome.entries, GetParam().entries);
}

std::vector<QueueEntry> Join(std::initializer_list<std::vector<QueueEntry>> parts) {
  std::vector<QueueEntry> all;
  for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MusicThatPlays,
    ::testing::Values(
        PlayCase{"", {}}, PlayCase{"A", NormalQuarter(1760)}, PlayCase{"A0", NormalQuarter(1760)},
        PlayCase{"a", NormalQuarter(1760)}, PlayCase{" \tA \t", NormalQuarter(1760)},
        PlayCase{"A;B", Join({NormalQuarter(1760), NormalQuarter(1976)})}, PlayCase{"P0", {}},
        PlayCase{"P0...", {}}, PlayCase{"N0", {Silence(300)}}, PlayCase{"P4", {Silence(300)}},
        // Sharps and flats stay in the octave.
        PlayCase{"A-", NormalQuarter(1661)}, PlayCase{"G#", NormalQuarter(1661)},
        PlayCase{"G+", NormalQuarter(1661)}, PlayCase{"G #", NormalQuarter(1661)},
        PlayCase{"D-", NormalQuarter(1109)}, PlayCase{"C#", NormalQuarter(1109)},
        PlayCase{"B-", NormalQuarter(1865)},
        // Octaves: O6> stays at 6, O0< at 0; the lowest and highest notes.
        PlayCase{"O6>C", NormalQuarter(4186)}, PlayCase{"O0<C", NormalQuarter(65)},
        PlayCase{"O0<B", NormalQuarter(123)}, PlayCase{"O6>B", NormalQuarter(7902)},
        PlayCase{"O;C", NormalQuarter(65)}, PlayCase{"O<C", NormalQuarter(65)},
        PlayCase{"N1", NormalQuarter(65)}, PlayCase{"N84", NormalQuarter(7902)},
        PlayCase{"N34", NormalQuarter(440)},
        // Dots: each adds half of what the one before added, until that is 0.
        PlayCase{"MLT32L1A..", {Sounding(1760, 7875)}},
        PlayCase{"MLT255L64A...", {Sounding(1760, 12)}},
        PlayCase{"MLT255L64A......", {Sounding(1760, 12)}},
        // A gap of 0 units is left out: tempo 255, length 64 is 5 units, 4 of sound.
        PlayCase{"T255L64A", {Sounding(1760, 6)}},
        PlayCase{"MST255L64A", {Sounding(1760, 4), Gap(1)}},
        // Articulation: legato notes follow each other with no silence; staccato 3/4 and 1/4.
        PlayCase{"MLAA", {Sounding(1760, 300), Sounding(1760, 300)}},
        PlayCase{"MSA", {Sounding(1760, 225), Gap(75)}}, PlayCase{"MLMNA", NormalQuarter(1760)},
        // Numbers: blanks between digits, signs, leading zeros, a consumed ";".
        PlayCase{"T1 2 0A", NormalQuarter(1760)}, PlayCase{"T+120A", NormalQuarter(1760)},
        PlayCase{"T0120A", NormalQuarter(1760)}, PlayCase{"T000120A", NormalQuarter(1760)},
        PlayCase{"T120;A", NormalQuarter(1760)}, PlayCase{"L4;A", NormalQuarter(1760)},
        PlayCase{"A4;B", Join({NormalQuarter(1760), NormalQuarter(1976)})},
        PlayCase{"O-0C", NormalQuarter(65)},
        // The longest note: a whole note at tempo 32.
        PlayCase{"MLT32L1A", {Sounding(1760, 4500)}}, PlayCase{"MLT32A1", {Sounding(1760, 4500)}}),
    kByMusic);

// What may follow a note, a rest or a pause, read in the order it stands: a length, a ";",
// dots. At tempo 120 a length n is 800 / n units; each dot adds half the step before it.
INSTANTIATE_TEST_SUITE_P(
    SuffixForms, MusicThatPlays,
    ::testing::Values(
        // Notes: 150 units (an eighth and a dot) are 131 of sound and 18 of gap.
        PlayCase{"A8", {Sounding(1760, 130), Gap(18)}},
        PlayCase{"A8;", {Sounding(1760, 130), Gap(18)}},
        PlayCase{"A8.", {Sounding(1760, 196), Gap(27)}},
        PlayCase{"A8;.", {Sounding(1760, 196), Gap(27)}},
        PlayCase{"A 8 .", {Sounding(1760, 196), Gap(27)}},
        PlayCase{"A.", {Sounding(1760, 393), Gap(55)}},
        PlayCase{"A0.", {Sounding(1760, 393), Gap(55)}},
        PlayCase{"A..", {Sounding(1760, 459), Gap(64)}},
        PlayCase{"A16..", {Sounding(1760, 114), Gap(15)}},
        PlayCase{"L8A.", {Sounding(1760, 196), Gap(27)}},
        PlayCase{"A#8.", {Sounding(1865, 196), Gap(27)}},
        // N n: a length only after the ";" that ends the number; N37 is octave 3's C.
        PlayCase{"N37;8", {Sounding(523, 130), Gap(18)}},
        PlayCase{"N37;8.", {Sounding(523, 196), Gap(27)}},
        PlayCase{"N37;8;.", {Sounding(523, 196), Gap(27)}},
        PlayCase{"N37.", {Sounding(523, 393), Gap(55)}},
        PlayCase{"N84;1.", {Sounding(7902, 1575), Gap(225)}},
        // N0: a rest, never split, with the same suffixes.
        PlayCase{"N0;8", {Silence(150)}}, PlayCase{"N0;8.", {Silence(225)}},
        PlayCase{"N0;8..", {Silence(262)}}, PlayCase{"N0 ; 8 .", {Silence(225)}},
        PlayCase{"N0;8;.", {Silence(225)}}, PlayCase{"N0.", {Silence(450)}},
        PlayCase{"N0;", {Silence(300)}}, PlayCase{"N0;0.", {Silence(450)}},
        PlayCase{"N0;64", {Silence(18)}}, PlayCase{"L8N0.", {Silence(225)}},
        // Pauses take dots after their length, and after a ";" that ends it.
        PlayCase{"P4.", {Silence(450)}}, PlayCase{"P4..", {Silence(525)}},
        PlayCase{"P4;.", {Silence(450)}}, PlayCase{"P8.", {Silence(225)}},
        PlayCase{"P1...", {Silence(2250)}}),
    kByMusic);

TEST(MusicInterpreter, LowerCaseEqualsUpperCase) {
  EXPECT_EQ(Interpret("l8a.").entries, Interpret("L8A.").entries);
  EXPECT_EQ(Interpret("l8a.").state, Interpret("L8A.").state);
  EXPECT_EQ(Interpret("mbmlo2t99").state, Interpret("MBMLO2T99").state);
}

// Settings each string leaves, starting from the initial ones.
struct StateCase {
  const char* music;
  MusicState state;
  friend void PrintTo(const StateCase& c, std::ostream* out) { *out << '"' << c.music << '"'; }
};

class MusicThatSets : public ::testing::TestWithParam<StateCase> {};

TEST_P(MusicThatSets, LeavesTheseSettings) {
  const Outcome outcome = Interpret(GetParam().music);
  ASSERT_EQ(outcome.error, std::nullopt);
  EXPECT_EQ(outcome.state, GetParam().state);
  EXPECT_TRUE(outcome.entries.empty());
}

MusicState With(void (*change)(MusicState&)) {
  MusicState state;
  change(state);
  return state;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MusicThatSets,
    ::testing::Values(
        StateCase{"", MusicState{}},
        StateCase{"MB", With([](MusicState& s) { s.mode = PlayMode::kBackground; })},
        StateCase{"MBMF", MusicState{}},
        StateCase{"ML", With([](MusicState& s) { s.articulation = Articulation::kLegato; })},
        StateCase{"MS", With([](MusicState& s) { s.articulation = Articulation::kStaccato; })},
        StateCase{"O6>", With([](MusicState& s) { s.octave = 6; })},
        StateCase{"O0<", With([](MusicState& s) { s.octave = 0; })},
        StateCase{"O;", With([](MusicState& s) { s.octave = 0; })}, StateCase{"><", MusicState{}},
        StateCase{"T1 2 0", MusicState{}},
        StateCase{"T 2 5 5", With([](MusicState& s) { s.tempo_quarters_per_minute = 255; })},
        StateCase{"T32", With([](MusicState& s) { s.tempo_quarters_per_minute = 32; })},
        StateCase{"L64", With([](MusicState& s) { s.default_length = 64; })},
        StateCase{"L1", With([](MusicState& s) { s.default_length = 1; })},
        StateCase{"M F", MusicState{}}),
    kByMusic);

// Strings that stop the program with error 5, and the entries queued before the stop.
struct RefusedCase {
  const char* music;
  std::vector<QueueEntry> queued_before;
  friend void PrintTo(const RefusedCase& c, std::ostream* out) { *out << '"' << c.music << '"'; }
};

class MusicThatFails : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(MusicThatFails, StopsWithIllegalFunctionCall) {
  const Outcome outcome = Interpret(GetParam().music);
  EXPECT_EQ(outcome.error, console::kIllegalFunctionCall);
  EXPECT_EQ(outcome.entries, GetParam().queued_before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MusicThatFails,
    ::testing::Values(
        // Refused notes.
        RefusedCase{"B#", {}}, RefusedCase{"B+", {}}, RefusedCase{"C-", {}}, RefusedCase{"E#", {}},
        RefusedCase{"E+", {}}, RefusedCase{"F-", {}},
        // Characters that are not commands.
        RefusedCase{"A,B", NormalQuarter(1760)}, RefusedCase{",", {}}, RefusedCase{";", {}},
        RefusedCase{".", {}}, RefusedCase{"A.;", {Sounding(1760, 393), Gap(55)}},
        RefusedCase{"A;;", NormalQuarter(1760)}, RefusedCase{"1", {}}, RefusedCase{"#", {}},
        RefusedCase{"H", {}}, RefusedCase{"X", {}}, RefusedCase{"\r", {}}, RefusedCase{"\x80", {}},
        RefusedCase{"\xFF", {}}, RefusedCase{"A\x84", NormalQuarter(1760)},
        // M with no letter or a wrong one.
        RefusedCase{"M", {}}, RefusedCase{"MX", {}}, RefusedCase{"M1", {}},
        // Commands that need a number and get none.
        RefusedCase{"N", {}}, RefusedCase{"O", {}}, RefusedCase{"P", {}}, RefusedCase{"T", {}},
        RefusedCase{"L", {}}, RefusedCase{"OA", {}}, RefusedCase{"T A", {}}, RefusedCase{"L;", {}},
        RefusedCase{"T;", {}}, RefusedCase{"T+", {}},
        // Numbers out of range, judged on the whole value.
        RefusedCase{"L0", {}}, RefusedCase{"L65", {}}, RefusedCase{"T31", {}},
        RefusedCase{"T256", {}}, RefusedCase{"O7", {}}, RefusedCase{"N85", {}},
        RefusedCase{"P65", {}}, RefusedCase{"A65", {}}, RefusedCase{"L-4", {}},
        RefusedCase{"O-1", {}}, RefusedCase{"T1 2 0 0", {}}, RefusedCase{"T99999999999", {}},
        RefusedCase{"N37 8", {}}, RefusedCase{"N1;65", {}}, RefusedCase{"N0;65", {}},
        // A ";" right after a note ends it, so no length can follow; a ";" after dots is no
        // part of the note.
        RefusedCase{"A;8", NormalQuarter(1760)}, RefusedCase{"N0.;", {Silence(450)}},
        // Variable references are not supported.
        RefusedCase{"O=", {}}, RefusedCase{"T=X;", {}}),
    kByMusic);

TEST(MusicInterpreter, SettingsBeforeAFailureStay) {
  const Outcome outcome = Interpret("MBMST200O2L8A,B");
  EXPECT_EQ(outcome.error, console::kIllegalFunctionCall);
  const MusicState expected{.mode = PlayMode::kBackground,
                            .tempo_quarters_per_minute = 200,
                            .articulation = Articulation::kStaccato,
                            .default_length = 8,
                            .octave = 2};
  EXPECT_EQ(outcome.state, expected);
  EXPECT_EQ(outcome.entries.size(), 2u);
}

TEST(MusicInterpreter, SettingsCarryOverIntoTheNextString) {
  MusicState state;
  LimitedSink sink(1000);
  InterpretMusic("MSO2L8T60", state, sink);
  InterpretMusic("A", state, sink);
  // An eighth at tempo 60 is 200 units: staccato gives 150 and 50.
  const std::vector<QueueEntry> expected = {Sounding(440, 225), Gap(75)};
  EXPECT_EQ(sink.AllEntries(), expected);
}

// A full queue makes the interpreter wait and read the command again; whether the queue fills
// after a note's sound part or after its gap, nothing is lost and nothing doubled.
TEST(MusicInterpreter, AFullQueueLosesAndDoublesNothing) {
  const std::string music = "MLN1MN" + std::string("CDEFGAB>CDEFGAB>CDEFGAB") + "P8N0";
  const std::vector<QueueEntry> unlimited = Interpret(music).entries;
  ASSERT_EQ(unlimited.size(), 1u + 2 * 21 + 2);
  for (std::size_t capacity : {1u, 2u, 3u, 38u}) {
    SCOPED_TRACE(capacity);
    LimitedSink sink(capacity);
    MusicState state;
    InterpretMusic(music, state, sink);
    EXPECT_EQ(sink.AllEntries(), unlimited);
    EXPECT_GT(sink.waits(), 0);
  }
}

}  // namespace
}  // namespace vurnu::sound
