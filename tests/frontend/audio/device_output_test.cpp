// SPDX-License-Identifier: GPL-2.0-or-later
// The device path, through SDL's disk audio driver: it plays into a file exactly what a sound
// card would be given, with the callback owning the player clock as in a real run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "audio_options.h"
#include "audio_run.h"
#include "frontend/audio/audio_output.h"
#include "intro_tune.h"
#include "machine/standard_streams.h"
#include "signal_analysis.h"
#include "sound/sound.h"
#include "wav_file.h"

namespace vurnu::frontend::audio {
namespace {

using namespace testing;

std::vector<float> ReadRawFloats(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<float> samples(bytes.size() / sizeof(float));
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
  return samples;
}

// The device's run of the tune: the callback advances the clock while it plays.
std::vector<float> PlayIntroTuneOnDiskDevice(const std::filesystem::path& path) {
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
  ::setenv("SDL_DISKAUDIODELAY", "1", 1);  // ms per buffer: ten times faster than real time
  machine::NullStreams streams;
  machine::Machine machine(machine::ClockKind::kReal, streams);
  sound::Sound sound(machine);
  auto audio = OpenAudio(machine, testing::Options(AudioKind::kDevice));
  EXPECT_TRUE(audio->has_device());
  if (!audio->has_device()) return {};
  audio->Start();
  machine.StartClock();
  sound.PlayMusic(kIntroTune);
  machine.WaitForPlayer([] { return false; });
  // Let the device play past the last note's end before it stops.
  const std::uint64_t until = machine.ticks() + 50;
  while (machine.ticks() < until) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  machine.StopClock();
  audio->Close();
  // The file begins with the silence SDL plays while the device is paused, before Start().
  std::vector<float> samples = ReadRawFloats(path);
  EXPECT_GE(samples.size(), audio->device_frames_played());
  samples.erase(samples.begin(),
                samples.end() - static_cast<std::ptrdiff_t>(audio->device_frames_played()));
  return samples;
}

// The same tune through the WAV file in a virtual run, its first note on `first_tick`.
std::vector<float> PlayIntroTuneToWav(const std::filesystem::path& path, std::uint64_t first_tick) {
  machine::NullStreams streams;
  machine::Machine machine(machine::ClockKind::kVirtual, streams);
  sound::Sound sound(machine);
  auto audio = OpenAudio(machine, testing::Options(AudioKind::kWav, path));
  audio->Start();
  while (machine.ticks() + 1 < first_tick) machine.AdvanceOneTick();
  sound.PlayMusic(kIntroTune);
  machine.WaitForPlayer([] { return false; });
  machine.Pause(std::chrono::milliseconds(20));
  audio->Close();
  return ReadWav(path).samples;
}

TEST(DeviceOutputTest, DevicePlaysTheSameNotesAndSamplesAsTheWavFile) {
  const auto dir = std::filesystem::path(::testing::TempDir());
  const auto raw_path = dir / ("device_" + std::to_string(::getpid()) + ".raw");
  const auto wav_path = dir / ("device_" + std::to_string(::getpid()) + ".wav");
  const std::vector<float> device = PlayIntroTuneOnDiskDevice(raw_path);
  const std::vector<Segment> device_notes = FindSegments(device);
  ASSERT_EQ(device_notes.size(), IntroTuneNotes().size());

  // The tune began on whatever tick the game thread reached first; find it from its first frame.
  std::uint64_t first_tick = 1;
  while (FirstFrameOfTick(first_tick) < device_notes[0].begin) ++first_tick;
  ASSERT_EQ(FirstFrameOfTick(first_tick), device_notes[0].begin);
  const std::vector<Segment> expected = ExpectedSegments(IntroTuneNotes(), first_tick);

  // The WAV file holds 16-bit samples: a fade's first or last sample may round to silence there.
  std::vector<float> device_in_16_bits(device.size());
  std::transform(device.begin(), device.end(), device_in_16_bits.begin(),
                 [](float sample) { return std::nearbyint(sample * 32'767.0f) / 32'768.0f; });
  const std::vector<Segment> device_notes_in_16_bits = FindSegments(device_in_16_bits);

  const std::vector<float> wav = PlayIntroTuneToWav(wav_path, first_tick);
  const std::vector<Segment> wav_notes = FindSegments(wav);
  ASSERT_EQ(wav_notes.size(), device_notes.size());
  ASSERT_EQ(device_notes_in_16_bits.size(), device_notes.size());
  for (std::size_t i = 0; i < wav_notes.size(); ++i) {
    SCOPED_TRACE("note " + std::to_string(i + 1));
    EXPECT_EQ(device_notes[i].begin, expected[i].begin);
    EXPECT_EQ(device_notes[i].end, expected[i].end);
    EXPECT_EQ(device_notes_in_16_bits[i].begin, wav_notes[i].begin);
    EXPECT_EQ(device_notes_in_16_bits[i].end, wav_notes[i].end);
  }
  // Sample for sample, as far as both go, within the WAV file's 16-bit steps (written at
  // 32,767 to full scale, read back at 1 / 32,768).
  constexpr float kPcm16Tolerance = 1.5f / 32'768;
  ASSERT_GE(device.size(), wav_notes.back().end);
  for (std::size_t i = 0; i < wav_notes.back().end; ++i) {
    ASSERT_NEAR(wav[i], device[i], kPcm16Tolerance) << "frame " << i;
  }
  std::filesystem::remove(raw_path);
  std::filesystem::remove(wav_path);
}

}  // namespace
}  // namespace vurnu::frontend::audio
