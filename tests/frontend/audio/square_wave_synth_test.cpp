// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <span>

#include "audio_run.h"
#include "frontend/audio/speaker_model.h"
#include "frontend/audio/tick_frames.h"
#include "signal_analysis.h"
#include "synth_script.h"

namespace vurnu::frontend {
namespace {

using testing::EndFrameBeforeTick;
using testing::EnergyFractionBelow;
using testing::EstimateFrequencyHz;
using testing::FindCrossings;
using testing::FindSegments;
using testing::FirstFrameOfTick;
using testing::HeldState;
using testing::RenderScript;
using testing::Rms;

constexpr std::uint32_t kRate = 48'000;
constexpr std::uint64_t kTicksPerSecond = 583;

double SoundedHz(std::uint16_t divisor) {
  return double{machine::kTimerInputHz} / divisor;
}

std::span<const float> Middle(const std::vector<float>& samples, std::size_t begin,
                              std::size_t end) {
  return std::span<const float>(samples).subspan(begin, end - begin);
}

TEST(TickFramesTest, CarriesTheFractionExactly) {
  // 59,659 ticks are exactly 102.4 s.
  EXPECT_EQ(FramesAfterTicks(59'659, kRate), 4'915'200u);
  EXPECT_EQ(FramesAfterTicks(1, kRate), 82u);
  const double exact = 1e9 * machine::kPlayerTickSeconds * kRate;
  EXPECT_NEAR(static_cast<double>(FramesAfterTicks(1'000'000'000, kRate)), exact, 1.0);
}

struct PitchCase {
  std::uint16_t divisor;
  friend void PrintTo(const PitchCase& c, std::ostream* out) { *out << "divisor " << c.divisor; }
};

class PitchTest : public ::testing::TestWithParam<PitchCase> {};

TEST_P(PitchTest, SoundsTheTimerDivisorsFrequency) {
  const std::uint16_t divisor = GetParam().divisor;
  const auto samples = RenderScript({{divisor, kTicksPerSecond / 2}});
  const double hz = EstimateFrequencyHz(Middle(samples, 1000, samples.size() - 1000), kRate);
  EXPECT_NEAR(hz, SoundedHz(divisor), SoundedHz(divisor) * 0.005) << "divisor " << divisor;
}

// 65 Hz (the lowest note), 400 Hz, 440 Hz, 988 Hz, 4,186 Hz, 7,902 Hz (the highest note).
INSTANTIATE_TEST_SUITE_P(GameRange, PitchTest,
                         ::testing::Values(PitchCase{18'356}, PitchCase{2'982}, PitchCase{2'711},
                                           PitchCase{1'207}, PitchCase{285}, PitchCase{151}),
                         [](const auto& case_info) {
                           return "divisor_" + std::to_string(case_info.param.divisor);
                         });

// What holds for the model with or without the stages after it.
struct ModelCase {
  const char* name;
  SynthOptions options;
  friend void PrintTo(const ModelCase& c, std::ostream* out) { *out << c.name; }
};

class SpeakerModelTest : public ::testing::TestWithParam<ModelCase> {
 protected:
  const SynthOptions& options() const { return GetParam().options; }
};

INSTANTIATE_TEST_SUITE_P(Models, SpeakerModelTest,
                         ::testing::Values(ModelCase{"square_wave", {.sample_rate_hz = kRate}},
                                           ModelCase{
                                               "square_wave_through_speaker_filter",
                                               {.sample_rate_hz = kRate, .speaker_filter = true}}),
                         [](const auto& case_info) { return std::string(case_info.param.name); });

TEST_P(SpeakerModelTest, HighestNoteHasNoAliasing) {
  const auto samples = RenderScript({{151, kTicksPerSecond}}, options());
  // A naive square at 7,902 Hz folds its harmonics all over the band below it.
  const double below =
      EnergyFractionBelow(Middle(samples, 2000, samples.size() - 2000), kRate, 7000);
  EXPECT_LT(below, 1e-6);
}

TEST(SquareWaveSynthTest, NotesSoundFromTheirTickToTheirEndAndSilenceIsZero) {
  // Off, a note, the silent divisor, a note, off: the notes on ticks 13 and 109.
  const auto samples = RenderScript({{0, 12}, {2711, 84}, {18, 12}, {1355, 252}, {0, 6}});
  ASSERT_EQ(samples.size(), FramesAfterTicks(12 + 84 + 12 + 252 + 6, kRate));
  const auto segments = FindSegments(samples);
  ASSERT_EQ(segments.size(), 2u);
  EXPECT_EQ(segments[0].begin, FirstFrameOfTick(13));
  EXPECT_EQ(segments[0].end, EndFrameBeforeTick(13 + 84));
  EXPECT_EQ(segments[1].begin, FirstFrameOfTick(109));
  EXPECT_EQ(segments[1].end, EndFrameBeforeTick(109 + 252));
}

TEST(SquareWaveSynthTest, NoteEdgesFadeInsteadOfClicking) {
  const auto samples = RenderScript({{0, 6}, {2711, 58}, {0, 6}});
  const auto segments = FindSegments(samples);
  ASSERT_EQ(segments.size(), 1u);
  const testing::Segment note = segments[0];
  const float full = kSpeakerAmplitude;
  // The first and last few frames start from (and return to) near silence.
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_LT(std::abs(samples[note.begin + k]), 0.02f * full) << k;
    EXPECT_LT(std::abs(samples[note.end - 1 - k]), 0.02f * full) << k;
  }
  // And within 2 ms the wave is at full height.
  float peak = 0.0f;
  for (std::size_t k = 96; k < 300; ++k) peak = std::max(peak, std::abs(samples[note.begin + k]));
  EXPECT_GT(peak, 0.95f * full);
}

TEST(SquareWaveSynthTest, RepeatedNoteRestartsItsWaveAtFullLevel) {
  // The same note set again on tick 51, straight after itself (legato).
  const auto repeated = RenderScript({{2711, 50}, {2711, 50}});
  const auto from_silence = RenderScript({{0, 50}, {2711, 50}});
  const std::size_t join = FirstFrameOfTick(51);
  // No dip where the two meet: every half wave around the join is at full height...
  const float full = kSpeakerAmplitude;
  for (double level :
       testing::PlateauLevels(repeated, FindCrossings(repeated, join - 200, join + 200))) {
    EXPECT_NEAR(level, full, 0.1 * full);
  }
  // ...and the second begins its wave afresh on its tick, as it would after silence: the same
  // samples once the fade after silence is over.
  for (std::size_t k = join + 100; k < repeated.size() - 100; ++k) {
    ASSERT_NEAR(repeated[k], from_silence[k], 1e-6f) << k;
  }
}

TEST_P(SpeakerModelTest, InaudibleSettingsAreSilent) {
  for (const std::uint16_t divisor : std::to_array<std::uint16_t>({0, 18, 49})) {
    const auto samples = RenderScript({{divisor, 60}}, options());
    EXPECT_EQ(Rms(samples), 0.0) << "divisor " << divisor;
  }
}

TEST_P(SpeakerModelTest, RenderingInPiecesGivesTheSameSamples) {
  const std::vector<HeldState> script = {{0, 1},    {2711, 1}, {2711, 1}, {151, 2}, {18, 1},
                                         {285, 85}, {1207, 1}, {1015, 3}, {0, 4}};
  EXPECT_EQ(RenderScript(script, options(), true), RenderScript(script, options(), false));
}

TEST_P(SpeakerModelTest, RestartBeginsAFreshTimelineFromSilence) {
  // A device that closed in the middle of a note and plays again later.
  const auto model = MakeSpeakerModel(options());
  std::vector<float> block(4096);
  model->Hold({1207, 1}, 100);
  while (model->Render(block) != 0) {
  }
  model->Restart();
  model->Hold({2711, 2}, 50);
  model->Finish();
  std::vector<float> after_restart;
  while (const std::size_t n = model->Render(block)) {
    after_restart.insert(after_restart.end(), block.begin(),
                         block.begin() + static_cast<std::ptrdiff_t>(n));
  }
  EXPECT_EQ(after_restart, RenderScript({{2711, 50}}, options()));
}

TEST(SquareWaveSynthTest, ShortNotesStillSoundInsideTheirTicks) {
  // One player tick, about 82 frames, is shorter than both fades together.
  const auto samples = RenderScript({{0, 3}, {1207, 1}, {0, 3}});
  const auto segments = FindSegments(samples);
  ASSERT_EQ(segments.size(), 1u);
  EXPECT_EQ(segments[0].begin, FirstFrameOfTick(4));
  EXPECT_EQ(segments[0].end, EndFrameBeforeTick(5));
}

TEST(SquareWaveSynthTest, SpeakerFilterCutsTheBassAndIsOffByDefault) {
  const SynthOptions filtered{.sample_rate_hz = kRate, .speaker_filter = true};
  const auto low_plain = RenderScript({{18'356, kTicksPerSecond}});
  const auto low_filtered = RenderScript({{18'356, kTicksPerSecond}}, filtered);
  const auto mid_plain = RenderScript({{1193, kTicksPerSecond}});
  const auto mid_filtered = RenderScript({{1193, kTicksPerSecond}}, filtered);
  EXPECT_LT(Rms(low_filtered), 0.5 * Rms(low_plain));
  EXPECT_GT(Rms(mid_filtered), 0.6 * Rms(mid_plain));
  EXPECT_NE(low_plain, low_filtered);
}

}  // namespace
}  // namespace vurnu::frontend
