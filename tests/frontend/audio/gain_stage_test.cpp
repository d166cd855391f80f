// SPDX-License-Identifier: GPL-2.0-or-later
// The volume: its steps and mute, and the gain stage that follows it without a click.
#include "frontend/audio/gain_stage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace vurnu::frontend {
namespace {

constexpr std::uint32_t kRateHz = 48'000;

// `frames` samples of full height through the stage.
std::vector<float> Through(GainStage& stage, std::size_t frames) {
  std::vector<float> samples(frames, 1.0f);
  stage.Process(samples);
  return samples;
}

TEST(Volume, StepsWithinItsRangeAndAStepEndsAMute) {
  Volume volume(95);
  volume.Louder();
  EXPECT_EQ(volume.percent(), 100);
  EXPECT_EQ(volume.gain(), 1.0f);
  for (int i = 0; i < 12; ++i) volume.Quieter();
  EXPECT_EQ(volume.percent(), 0);
  volume.Louder();
  volume.Louder();
  EXPECT_NEAR(volume.gain(), 0.04f, 1e-6f);  // 20 percent: the square of the fraction
  volume.ToggleMute();
  EXPECT_EQ(volume.gain(), 0.0f);
  volume.ToggleMute();
  EXPECT_EQ(volume.percent(), 20);
  volume.ToggleMute();
  volume.Louder();
  EXPECT_FALSE(volume.muted());
  EXPECT_EQ(volume.percent(), 30);
  EXPECT_EQ(Volume(250).percent(), 100);
  EXPECT_EQ(Volume(-5).percent(), 0);
}

TEST(GainStage, FullVolumeLeavesTheSamplesAsTheyAre) {
  const Volume volume(100);
  GainStage stage(volume, kRateHz);
  std::vector<float> samples{0.5f, -0.25f, 0.123456f, 0.0f, -0.5f};
  const std::vector<float> before = samples;
  stage.Process(samples);
  EXPECT_EQ(samples, before);
}

// A change of the volume while the sound plays is followed in a ramp of 20 ms, never a step.
TEST(GainStage, FollowsAChangeInARampWithoutAClick) {
  Volume volume(100);
  GainStage stage(volume, kRateHz);
  Through(stage, 100);
  for (int i = 0; i < 5; ++i) volume.Quieter();  // 50 percent: a quarter of the amplitude
  const std::vector<float> ramp = Through(stage, kRateHz / 10);
  const float most_per_frame = 1.0f / (0.02f * kRateHz);
  for (std::size_t i = 1; i < ramp.size(); ++i) {
    ASSERT_LE(std::abs(ramp[i] - ramp[i - 1]), most_per_frame * 1.001f) << "frame " << i;
  }
  EXPECT_LT(ramp.front(), 1.0f);
  EXPECT_EQ(ramp.back(), 0.25f);
  volume.ToggleMute();
  EXPECT_EQ(Through(stage, kRateHz / 10).back(), 0.0f);
  // A new stream (the device opened again) starts at the volume as it is.
  volume.ToggleMute();
  stage.Reset();
  EXPECT_EQ(Through(stage, 1).front(), 0.25f);
}

}  // namespace
}  // namespace vurnu::frontend
