// SPDX-License-Identifier: GPL-2.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "audio_options.h"
#include "audio_run.h"
#include "frontend/audio/audio_output.h"
#include "frontend/audio/speaker_model.h"
#include "intro_tune.h"
#include "machine/standard_streams.h"
#include "scripted_player.h"
#include "signal_analysis.h"
#include "sound/sound.h"
#include "wav_file.h"

namespace vurnu::frontend {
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

// The file's bytes, and its RIFF chunks by id (offset of the chunk's data, its stated size),
// read without libsndfile.
struct RiffFile {
  std::string bytes;
  std::map<std::string, std::pair<std::size_t, std::uint32_t>> chunks;

  std::uint32_t U32(std::size_t at) const {
    return std::uint32_t{static_cast<std::uint8_t>(bytes[at])} |
           std::uint32_t{static_cast<std::uint8_t>(bytes[at + 1])} << 8 |
           std::uint32_t{static_cast<std::uint8_t>(bytes[at + 2])} << 16 |
           std::uint32_t{static_cast<std::uint8_t>(bytes[at + 3])} << 24;
  }
  std::uint16_t U16(std::size_t at) const {
    return static_cast<std::uint16_t>(static_cast<std::uint8_t>(bytes[at]) |
                                      static_cast<std::uint8_t>(bytes[at + 1]) << 8);
  }
};

RiffFile ReadRiff(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  RiffFile riff{std::string(std::istreambuf_iterator<char>(in), {}), {}};
  for (std::size_t at = 12; at + 8 <= riff.bytes.size();) {
    const std::uint32_t size = riff.U32(at + 4);
    riff.chunks[riff.bytes.substr(at, 4)] = {at + 8, size};
    at += 8 + size + (size & 1);
  }
  return riff;
}

// A RIFF WAVE file of mono 16-bit PCM at `rate`, whose sizes agree with its length.
void ExpectPlainPcm16Wav(const RiffFile& riff, std::uint32_t rate) {
  ASSERT_GE(riff.bytes.size(), 44u);
  EXPECT_EQ(riff.bytes.substr(0, 4), "RIFF");
  EXPECT_EQ(riff.bytes.substr(8, 4), "WAVE");
  EXPECT_EQ(riff.U32(4), riff.bytes.size() - 8);
  ASSERT_TRUE(riff.chunks.contains("fmt "));
  const auto [fmt, fmt_size] = riff.chunks.at("fmt ");
  EXPECT_EQ(fmt_size, 16u);                // the plain PCM form, no extension
  EXPECT_EQ(riff.U16(fmt), 1);             // WAVE_FORMAT_PCM
  EXPECT_EQ(riff.U16(fmt + 2), 1);         // channels
  EXPECT_EQ(riff.U32(fmt + 4), rate);      // frames per second
  EXPECT_EQ(riff.U32(fmt + 8), rate * 2);  // bytes per second
  EXPECT_EQ(riff.U16(fmt + 12), 2);        // bytes per frame
  EXPECT_EQ(riff.U16(fmt + 14), 16);       // bits per sample
  ASSERT_TRUE(riff.chunks.contains("data"));
  const auto [data, data_size] = riff.chunks.at("data");
  EXPECT_EQ(data + data_size, riff.bytes.size());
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

TEST_F(WavOutputTest, FileIsPlainPcm16AndWholeWhileItIsWritten) {
  ScriptedPlayer player(machine_, {{1, 2711}, {2000, 0}});
  machine_.InstallTickListener(&player);
  const auto path = TempPath("pcm16");
  auto audio = OpenAudio(machine_, testing::Options(AudioKind::kWav, path));
  audio->Start();
  for (int tick = 0; tick < 1000; ++tick) machine_.AdvanceOneTick();
  {
    // Still being written: what is on disk so far is a valid file of its own.
    SCOPED_TRACE("while writing");
    const RiffFile partial = ReadRiff(path);
    ExpectPlainPcm16Wav(partial, kRate);
    EXPECT_GT(partial.chunks.at("data").second, 0u);
  }
  for (int tick = 0; tick < 2000; ++tick) machine_.AdvanceOneTick();
  audio->Close();

  const RiffFile riff = ReadRiff(path);
  ExpectPlainPcm16Wav(riff, kRate);
  EXPECT_EQ(riff.chunks.at("data").second, 2 * FramesAfterTicks(3000, kRate));
  // The square wave's flat tops at its amplitude of one half: about +-16384 (the middle value,
  // since the band-limited edges ring above and below it).
  const std::size_t data = riff.chunks.at("data").first;
  std::vector<int> magnitudes;
  for (std::size_t frame = 100; frame < 10'000; ++frame) {
    magnitudes.push_back(std::abs(static_cast<std::int16_t>(riff.U16(data + 2 * frame))));
  }
  std::nth_element(magnitudes.begin(), magnitudes.begin() + magnitudes.size() / 2,
                   magnitudes.end());
  EXPECT_NEAR(magnitudes[magnitudes.size() / 2], 16384, 330);
  std::filesystem::remove(path);
}

// The samples wait in memory for a block of them to fill, but not past the moment the game
// begins to wait for input: an end the program cannot see then loses none of them.
// Hears the same ticks as the WAV file, into a synth of its own.
class SynthOnTheTicks : public machine::TickSink {
 public:
  explicit SynthOnTheTicks(const SynthOptions& options) : synth(MakeSpeakerModel(options)) {}
  void OnTickDone(std::uint64_t /*tick*/, machine::SpeakerState speaker) override {
    synth->Hold(speaker, 1);
  }
  std::unique_ptr<SpeakerModel> synth;
};

TEST_F(WavOutputTest, SamplesSoFarAreWrittenOutWhenTheGameWaitsForInput) {
  ScriptedPlayer player(machine_, {{1, 2711}, {2000, 0}});
  machine_.InstallTickListener(&player);
  SynthOnTheTicks same_ticks(SynthOptions{kRate, false});
  machine_.AddTickSink(&same_ticks);
  const auto path = TempPath("flushed");
  auto audio = OpenAudio(machine_, testing::Options(AudioKind::kWav, path));
  audio->Start();
  for (int tick = 0; tick < 50; ++tick) machine_.AdvanceOneTick();  // less than a block
  EXPECT_EQ(ReadRiff(path).chunks.at("data").second, 0u);
  audio->console_observer()->OnInputWaitBegins();
  const RiffFile flushed = ReadRiff(path);
  ExpectPlainPcm16Wav(flushed, kRate);
  // Every frame that can be rendered yet, as a synth given the same ticks renders them: all
  // but the few the synth still holds back for what comes next.
  std::vector<float> ready(same_ticks.synth->ReadyFrames());
  ASSERT_GT(ready.size(), 0u);
  ASSERT_LT(ready.size(), FramesAfterTicks(50, kRate));
  ASSERT_EQ(same_ticks.synth->Render(ready), ready.size());
  const auto [data, data_size] = flushed.chunks.at("data");
  ASSERT_EQ(data_size, 2 * ready.size());
  for (std::size_t frame = 0; frame < ready.size(); ++frame) {
    const auto written = static_cast<std::int16_t>(flushed.U16(data + 2 * frame));
    ASSERT_NEAR(written, ready[frame] * 32767.0f, 1.0f) << "frame " << frame;
  }
  audio->Close();
  std::filesystem::remove(path);
}

TEST(RealClockWavTest, RecordingLastsAsLongAsTheRunSilencesIncluded) {
  // Two short notes with stretches of silence before, between and after them; the waits are
  // real time, measured on the steady clock.
  using Clock = std::chrono::steady_clock;
  using Seconds = std::chrono::duration<double>;
  constexpr auto kSilence = std::chrono::milliseconds(400);
  machine::NullStreams streams;
  machine::Machine machine(machine::ClockKind::kReal, streams);
  sound::Sound sound(machine);
  const auto path = TempPath("real_clock");
  auto audio = OpenAudio(machine, testing::Options(AudioKind::kWav, path));
  audio->Start();
  const auto start = Clock::now();
  machine.StartClock();
  std::this_thread::sleep_for(kSilence);
  const double first_note_s = Seconds(Clock::now() - start).count();
  sound.PlayMusic("MFT120L16O3C");
  std::this_thread::sleep_for(kSilence + kSilence);
  const double second_note_s = Seconds(Clock::now() - start).count();
  sound.PlayMusic("MFT120L16O3E");
  std::this_thread::sleep_for(kSilence);
  machine.StopClock();
  const double wall_s = Seconds(Clock::now() - start).count();
  audio->Close();

  const WavContents wav = ReadWav(path);
  const double recorded_s = static_cast<double>(wav.samples.size()) / kRate;
  EXPECT_NEAR(recorded_s, wall_s, 0.2 * wall_s);
  // Each note where it was played in the run, give or take the generous margin.
  const std::vector<Segment> notes = FindSegments(wav.samples);
  ASSERT_EQ(notes.size(), 2u);
  EXPECT_NEAR(static_cast<double>(notes[0].begin) / kRate, first_note_s, 0.2 * wall_s);
  EXPECT_NEAR(static_cast<double>(notes[1].begin) / kRate, second_note_s, 0.2 * wall_s);
  std::filesystem::remove(path);
}

}  // namespace
}  // namespace vurnu::frontend
