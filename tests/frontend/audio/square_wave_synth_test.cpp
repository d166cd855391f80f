// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/audio/square_wave_synth.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <span>

#include "frontend/audio/tick_frames.h"
#include "signal_analysis.h"
#include "synth_script.h"

namespace vurnu::frontend::audio {
namespace {

using testing::EnergyFractionBelow;
using testing::EstimateFrequencyHz;
using testing::FindSegments;
using testing::HeldState;
using testing::RenderScript;
using testing::Rms;

constexpr std::uint32_t kRate = 48'000;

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
  std::uint64_t sum = 0;
  for (std::uint64_t tick = 1; tick <= 100'000; ++tick) sum += FramesOfTick(tick, kRate);
  EXPECT_EQ(sum, FramesAfterTicks(100'000, kRate));
  const double exact = 1e9 * machine::kPlayerTickSeconds * kRate;
  EXPECT_NEAR(static_cast<double>(FramesAfterTicks(1'000'000'000, kRate)), exact, 1.0);
}

struct PitchCase {
  std::uint16_t divisor;
};

class PitchTest : public ::testing::TestWithParam<PitchCase> {};

TEST_P(PitchTest, SoundsTheTimerDivisorsFrequency) {
  const std::uint16_t divisor = GetParam().divisor;
  const auto samples = RenderScript({{divisor, kRate / 2}});
  const double hz = EstimateFrequencyHz(Middle(samples, 1000, samples.size() - 1000), kRate);
  EXPECT_NEAR(hz, SoundedHz(divisor), SoundedHz(divisor) * 0.005) << "divisor " << divisor;
}

// 65 Hz (the lowest note), 400 Hz, 440 Hz, 988 Hz, 4,186 Hz, 7,902 Hz (the highest note).
INSTANTIATE_TEST_SUITE_P(GameRange, PitchTest,
                         ::testing::Values(PitchCase{18'356}, PitchCase{2'982}, PitchCase{2'711},
                                           PitchCase{1'207}, PitchCase{285}, PitchCase{151}));

TEST(SquareWaveSynthTest, HighestNoteHasNoAliasing) {
  const auto samples = RenderScript({{151, kRate}});
  // A naive square at 7,902 Hz folds its harmonics all over the band below it.
  const double below =
      EnergyFractionBelow(Middle(samples, 2000, samples.size() - 2000), kRate, 7000);
  EXPECT_LT(below, 1e-6);
}

TEST(SquareWaveSynthTest, NotesFillExactlyTheirFramesAndSilenceIsZero) {
  // Off, a note, the silent divisor, a note, off.
  const auto samples = RenderScript({{0, 1000}, {2711, 6917}, {18, 989}, {1355, 20'743}, {0, 500}});
  ASSERT_EQ(samples.size(), 1000u + 6917 + 989 + 20'743 + 500);
  const auto segments = FindSegments(samples);
  ASSERT_EQ(segments.size(), 2u);
  EXPECT_EQ(segments[0].begin, 1000u);
  EXPECT_EQ(segments[0].end, 1000u + 6917);
  EXPECT_EQ(segments[1].begin, 1000u + 6917 + 989);
  EXPECT_EQ(segments[1].end, 1000u + 6917 + 989 + 20'743);
}

TEST(SquareWaveSynthTest, NoteEdgesFadeInsteadOfClicking) {
  const auto samples = RenderScript({{0, 500}, {2711, 4800}, {0, 500}});
  const auto segments = FindSegments(samples);
  ASSERT_EQ(segments.size(), 1u);
  const testing::Segment note = segments[0];
  const float full = SquareWaveSynth::kAmplitude;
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

TEST(SquareWaveSynthTest, RepeatedNoteRestartsItsWave) {
  constexpr std::uint64_t kNote = 4000;
  const auto samples = RenderScript({{2711, kNote}, {2711, kNote}});
  // The two notes dip to silence between them...
  float around_boundary = 1.0f;
  for (std::size_t k = kNote - 2; k < kNote + 2; ++k) {
    around_boundary = std::min(around_boundary, std::abs(samples[k]));
  }
  EXPECT_LT(around_boundary, 0.01f);
  // ...and the second begins its wave afresh: the same samples as the first.
  for (std::size_t k = 0; k < kNote - 100; ++k) {
    ASSERT_NEAR(samples[kNote + k], samples[k], 1e-5f) << k;
  }
}

TEST(SquareWaveSynthTest, InaudibleSettingsAreSilent) {
  for (const std::uint16_t divisor : std::to_array<std::uint16_t>({0, 18, 49})) {
    const auto samples = RenderScript({{divisor, 5000}});
    EXPECT_EQ(Rms(samples), 0.0) << "divisor " << divisor;
  }
}

TEST(SquareWaveSynthTest, RenderingInPiecesGivesTheSameSamples) {
  const std::vector<HeldState> script = {{0, 83},  {2711, 82},  {2711, 82}, {151, 165},
                                         {18, 82}, {285, 7000}, {1207, 30}, {0, 300}};
  EXPECT_EQ(RenderScript(script, {}, true), RenderScript(script, {}, false));
}

TEST(SquareWaveSynthTest, ShortNotesStillSoundInsideTheirFrames) {
  // One player tick of 82 frames is shorter than both fades together.
  const auto samples = RenderScript({{0, 200}, {1207, 82}, {0, 200}});
  const auto segments = FindSegments(samples);
  ASSERT_EQ(segments.size(), 1u);
  EXPECT_EQ(segments[0].begin, 200u);
  EXPECT_EQ(segments[0].end, 282u);
}

TEST(SquareWaveSynthTest, SpeakerFilterCutsTheBassAndIsOffByDefault) {
  const SynthOptions filtered{.sample_rate_hz = kRate, .speaker_filter = true};
  const auto low_plain = RenderScript({{18'356, kRate}});
  const auto low_filtered = RenderScript({{18'356, kRate}}, filtered);
  const auto mid_plain = RenderScript({{1193, kRate}});
  const auto mid_filtered = RenderScript({{1193, kRate}}, filtered);
  EXPECT_LT(Rms(low_filtered), 0.5 * Rms(low_plain));
  EXPECT_GT(Rms(mid_filtered), 0.6 * Rms(mid_plain));
  EXPECT_NE(low_plain, low_filtered);
}

}  // namespace
}  // namespace vurnu::frontend::audio
