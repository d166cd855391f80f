// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <span>

#include "audio_options.h"
#include "audio_run.h"
#include "frontend/audio/audio_output.h"
#include "intro_tune.h"
#include "machine/standard_streams.h"
#include "scripted_player.h"
#include "signal_analysis.h"
#include "sound/sound.h"
#include "wav_file.h"

namespace vurnu::frontend::audio {
namespace {

using namespace testing;

constexpr std::uint32_t kRate = 48'000;
constexpr std::size_t kFadeSkipFrames = 100;  // past each note's fades, for pitch measurements

std::filesystem::path TempPath(const std::string& name) {
  return std::filesystem::path(::testing::TempDir()) /
         (name + "_" + std::to_string(::getpid()) + ".wav");
}

void ExpectSegmentsAndPitches(const std::vector<float>& samples,
                              const std::vector<Segment>& expected,
                              const std::vector<TuneNote>& notes) {
  const std::vector<Segment> found = FindSegments(samples);
  ASSERT_EQ(found.size(), expected.size());
  for (std::size_t i = 0; i < found.size(); ++i) {
    SCOPED_TRACE("note " + std::to_string(i + 1));
    EXPECT_NEAR(double(found[i].begin), double(expected[i].begin), 1.0);
    EXPECT_NEAR(double(found[i].length()), double(expected[i].length()), 1.0);
    const auto inner = std::span<const float>(samples).subspan(
        found[i].begin + kFadeSkipFrames, found[i].length() - 2 * kFadeSkipFrames);
    const double sounded_hz = double{machine::kTimerInputHz} / notes[i].divisor;
    EXPECT_NEAR(EstimateFrequencyHz(inner, kRate), sounded_hz, sounded_hz * 0.005);
  }
}

class WavOutputTest : public ::testing::Test {
 protected:
  machine::NullStreams streams_;
  machine::Machine machine_{machine::ClockKind::kVirtual, streams_};
};

TEST_F(WavOutputTest, ScriptedTonesLandOnTheirTicks) {
  // A note, the silent divisor, the top note, a switch-off, the lowest note.
  const std::vector<TuneNote> notes = {{2711, 50, 7}, {151, 61, 5}, {18356, 200, 0}};
  ScriptedPlayer player(machine_,
                        {{3, 2711}, {53, 18}, {60, 151}, {121, 0}, {126, 18356}, {326, 0}});
  machine_.InstallTickListener(&player);
  const auto path = TempPath("scripted");
  auto audio = OpenAudio(machine_, testing::Options(AudioKind::kWav, path));
  audio->Start();
  for (int tick = 0; tick < 400; ++tick) machine_.AdvanceOneTick();
  audio->Close();

  const WavContents wav = ReadWav(path);
  EXPECT_EQ(wav.sample_rate_hz, int{kRate});
  EXPECT_EQ(wav.channels, 1);
  EXPECT_EQ(wav.samples.size(), FramesAfterTicks(400, kRate));
  const std::vector<Segment> expected = ExpectedSegments(notes, 3);
  ExpectSegmentsAndPitches(wav.samples, expected, notes);
  const auto top_note =
      std::span<const float>(wav.samples)
          .subspan(expected[1].begin + kFadeSkipFrames, expected[1].length() - 2 * kFadeSkipFrames);
  EXPECT_LT(EnergyFractionBelow(top_note, kRate, 7000), 1e-6);
  std::filesystem::remove(path);
}

TEST_F(WavOutputTest, IntroTuneSoundsEachNoteForItsTicksAtItsPitch) {
  sound::Sound sound(machine_);
  const auto path = TempPath("intro");
  auto audio = OpenAudio(machine_, testing::Options(AudioKind::kWav, path));
  audio->Start();
  machine_.Pause(std::chrono::milliseconds(100));  // start off the tick grid's origin
  const std::uint64_t first_tick = machine_.ticks() + 1;
  sound.PlayMusic(kIntroTune);
  machine_.WaitForPlayer([] { return false; });
  machine_.Pause(std::chrono::milliseconds(20));
  audio->Close();

  const WavContents wav = ReadWav(path);
  ExpectSegmentsAndPitches(wav.samples, ExpectedSegments(IntroTuneNotes(), first_tick),
                           IntroTuneNotes());
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace vurnu::frontend::audio
