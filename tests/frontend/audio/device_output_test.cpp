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
#include <memory>
#include <sstream>
#include <thread>

#include "audio_options.h"
#include "audio_run.h"
#include "frontend/audio/audio_output.h"
#include "game_tunes.h"
#include "intro_tune.h"
#include "machine/machine.h"
#include "machine/standard_streams.h"
#include "signal_analysis.h"
#include "sound/sound.h"
#include "wav_file.h"

namespace vurnu::frontend {
namespace {

using namespace testing;

std::vector<float> ReadRawFloats(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  std::vector<float> samples(bytes.size() / sizeof(float));
  std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
  return samples;
}

// The device that opens next writes to `path`. Only while no device opens.
void UseDiskDevice(const std::filesystem::path& path) {
  ::setenv("SDL_AUDIODRIVER", "disk", 1);
  ::setenv("SDL_DISKAUDIOFILE", path.c_str(), 1);
  ::setenv("SDL_DISKAUDIODELAY", "1", 1);  // ms per buffer: ten times faster than real time
}

// The frames the device asks SDL for at a time: the disk driver writes the file as many at a time.
const std::size_t kDeviceBufferFrames = testing::Options(AudioKind::kDevice).device_buffer_frames;

// What the device played since it last started, and the silence after it. SDL writes the file
// a buffer at a time: before the played frames, the silence of the paused device; after them,
// now and then one more buffer of silence, begun as the device closed. The device starts with
// the sound, on its first tick, so what it played begins with the buffer that holds the file's
// first sound.
std::vector<float> PlayedSamples(const std::filesystem::path& path) {
  const std::vector<float> samples = ReadRawFloats(path);
  // Every write of SDL's is a whole buffer.
  EXPECT_EQ(samples.size() % kDeviceBufferFrames, 0u);
  const auto first_sound =
      std::find_if(samples.begin(), samples.end(), [](float sample) { return sample != 0.0f; });
  EXPECT_NE(first_sound, samples.end()) << "the device played only silence";
  if (first_sound == samples.end()) return {};
  const auto first_sound_frame = static_cast<std::size_t>(first_sound - samples.begin());
  const std::size_t played_from = first_sound_frame / kDeviceBufferFrames * kDeviceBufferFrames;
  // The device closes in silence.
  EXPECT_EQ(samples.back(), 0.0f);
  return std::vector<float>(samples.begin() + static_cast<std::ptrdiff_t>(played_from),
                            samples.end());
}

// Opens the device of a real run; the run warns when none opened.
std::unique_ptr<AudioOutput> OpenDevice(machine::Machine& machine) {
  std::ostringstream warnings;
  auto audio = OpenAudio(machine, testing::Options(AudioKind::kDevice), warnings);
  EXPECT_EQ(warnings.str(), "") << "no device opened";
  return warnings.str().empty() ? std::move(audio) : nullptr;
}

// The device's run of the tune: the callback advances the clock while it plays.
std::vector<float> PlayIntroTuneOnDiskDevice(const std::filesystem::path& path) {
  UseDiskDevice(path);
  machine::NullStreams streams;
  machine::Machine machine(machine::ClockKind::kReal, streams);
  sound::Sound sound(machine);
  auto audio = OpenDevice(machine);
  if (!audio) return {};
  audio->Start();
  machine.StartClock();
  // Time passes before the tune, which the timer counts as silence when the tune wakes it.
  machine.Pause(std::chrono::milliseconds(20));
  sound.PlayMusic(kIntroTune);
  machine.WaitForPlayer([] { return false; });
  // Let the device play past the last note's end before it stops.
  const std::uint64_t until = machine.ticks() + 50;
  while (machine.ticks() < until) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  machine.StopClock();
  audio->Close();
  return PlayedSamples(path);
}

// The same tune through the WAV file in a virtual run, its first note on the first tick.
std::vector<float> PlayIntroTuneToWav(const std::filesystem::path& path) {
  machine::NullStreams streams;
  machine::Machine machine(machine::ClockKind::kVirtual, streams);
  sound::Sound sound(machine);
  auto audio = OpenAudio(machine, testing::Options(AudioKind::kWav, path));
  audio->Start();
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

  // The device takes the clock when the tune starts: its first note is on the device's first
  // tick, however many ticks the timer counted before.
  const std::vector<Segment> expected = ExpectedSegments(IntroTuneNotes(), 1);

  // The WAV file holds 16-bit samples: a fade's first or last sample may round to silence there.
  std::vector<float> device_in_16_bits(device.size());
  std::transform(device.begin(), device.end(), device_in_16_bits.begin(),
                 [](float sample) { return std::nearbyint(sample * 32'767.0f) / 32'768.0f; });
  const std::vector<Segment> device_notes_in_16_bits = FindSegments(device_in_16_bits);

  const std::vector<float> wav = PlayIntroTuneToWav(wav_path);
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

// Every tick the sinks are given and each change of the speaker. Unsynchronised on purpose:
// two threads advancing ticks at once would be a data race here for ThreadSanitizer.
class TickTrail : public machine::TickSink {
 public:
  void OnTickDone(std::uint64_t tick, machine::SpeakerState speaker) override {
    if (tick != last_tick_ + 1) ++ticks_out_of_turn_;
    last_tick_ = tick;
    if (stretches_.empty() || !(speaker == last_speaker_))
      stretches_.push_back({speaker.divisor, 0});
    ++stretches_.back().ticks;
    last_speaker_ = speaker;
  }
  std::uint64_t last_tick() const { return last_tick_; }
  std::uint64_t ticks_out_of_turn() const { return ticks_out_of_turn_; }
  const std::vector<SpeakerStretch>& stretches() const { return stretches_; }

 private:
  std::uint64_t last_tick_ = 0;
  std::uint64_t ticks_out_of_turn_ = 0;
  machine::SpeakerState last_speaker_{0, 0};
  std::vector<SpeakerStretch> stretches_;
};

// True once the disk device has stopped writing to `path`: it writes a buffer every
// millisecond while it is open, paused or not.
bool WaitUntilClosed(const std::filesystem::path& path) {
  constexpr auto kStill = std::chrono::milliseconds(300);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  std::uintmax_t size = std::filesystem::file_size(path);
  auto unchanged_since = std::chrono::steady_clock::now();
  while (std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const std::uintmax_t now_size = std::filesystem::file_size(path);
    if (now_size != size) {
      size = now_size;
      unchanged_since = std::chrono::steady_clock::now();
    } else if (std::chrono::steady_clock::now() - unchanged_since >= kStill) {
      return true;
    }
  }
  return false;
}

// The speaker of a tune, as the trail sees it: each sounding part, then its gap on the silent
// divisor.
std::vector<SpeakerStretch> TuneStretches(const std::vector<TuneNote>& notes) {
  std::vector<SpeakerStretch> stretches = Stretches(notes);
  for (SpeakerStretch& stretch : stretches) {
    if (stretch.divisor == 0) stretch.divisor = machine::kSilentDivisor;
  }
  return stretches;
}

TEST(DeviceHandoverTest, TheDeviceClosesInSilenceAndOpensAgainWithTheTickCountIntact) {
  const auto dir = std::filesystem::path(::testing::TempDir());
  const auto first_path = dir / ("handover_first_" + std::to_string(::getpid()) + ".raw");
  const auto second_path = dir / ("handover_second_" + std::to_string(::getpid()) + ".raw");
  UseDiskDevice(first_path);
  machine::NullStreams streams;
  machine::Machine machine(machine::ClockKind::kReal, streams);
  sound::Sound sound(machine);
  TickTrail trail;
  machine.AddTickSink(&trail);
  auto audio = OpenDevice(machine);
  ASSERT_TRUE(audio);
  audio->Start();
  machine.StartClock();

  // The low victory tune on the device, then a second of silence: it gives the clock back and
  // closes.
  sound.PlayMusic(kVictoryTuneLow);
  machine.WaitForPlayer([] { return false; });
  ASSERT_TRUE(WaitUntilClosed(first_path));
  const std::uintmax_t first_size = std::filesystem::file_size(first_path);
  // The timer's ticks, in real time, while the device is closed; nothing sounds, so it stays
  // closed (each opening would begin the file anew).
  constexpr auto kClosed = std::chrono::milliseconds(1200);
  std::this_thread::sleep_for(kClosed);
  EXPECT_EQ(std::filesystem::file_size(first_path), first_size);
  // The high one opens it again, into a new file.
  UseDiskDevice(second_path);
  sound.PlayMusic(kVictoryTuneHigh);
  machine.WaitForPlayer([] { return false; });
  ASSERT_TRUE(WaitUntilClosed(second_path));
  machine.StopClock();
  audio->Close();
  const std::vector<float> first = PlayedSamples(first_path);
  const std::vector<float> second = PlayedSamples(second_path);

  // Every tick once, in order, whichever thread had the clock.
  EXPECT_EQ(trail.ticks_out_of_turn(), 0u);
  EXPECT_EQ(trail.last_tick(), machine.ticks());
  // Silence, each tune in full with every note its exact ticks, silence between and after.
  const std::vector<TuneNote> victory = VictoryTuneNotes();
  const std::vector<TuneNote> low(victory.begin(), victory.begin() + 10);
  const std::vector<TuneNote> high(victory.begin() + 10, victory.end());
  const std::vector<SpeakerStretch>& heard = trail.stretches();
  std::vector<SpeakerStretch> expected = TuneStretches(low);
  const std::vector<SpeakerStretch> high_stretches = TuneStretches(high);
  // The timer may have counted a tick or two before the tune began.
  if (heard.front().divisor == 0) expected.insert(expected.begin(), {0, heard.front().ticks});
  const std::size_t between = expected.size();
  expected.push_back({0, between < heard.size() ? heard[between].ticks : 0});
  expected.insert(expected.end(), high_stretches.begin(), high_stretches.end());
  expected.push_back({0, heard.back().ticks});
  ASSERT_EQ(heard.size(), expected.size());
  for (std::size_t i = 0; i < heard.size(); ++i) {
    EXPECT_EQ(heard[i].divisor, expected[i].divisor) << "stretch " << i;
    EXPECT_EQ(heard[i].ticks, expected[i].ticks) << "stretch " << i;
  }
  // Between the tunes: the device's second of silence and the timer's real time after it.
  EXPECT_GE(heard[between].ticks, machine::PlayerTicksForMilliseconds(
                                      1000 + static_cast<std::uint64_t>(kClosed.count())));

  // Each time the device played, the tune from its first tick on, every note where its ticks
  // put it, and then silence to the close: no click at either end.
  for (const auto& [samples, notes] : {std::pair{&first, &low}, std::pair{&second, &high}}) {
    const std::vector<Segment> played = FindSegments(*samples);
    const std::vector<Segment> due = ExpectedSegments(*notes, 1);
    ASSERT_EQ(played.size(), due.size());
    for (std::size_t i = 0; i < played.size(); ++i) {
      EXPECT_EQ(played[i].begin, due[i].begin) << "note " << i + 1;
      EXPECT_EQ(played[i].end, due[i].end) << "note " << i + 1;
    }
    // (After it, the file may hold one buffer more of SDL's own silence.)
    EXPECT_GE(samples->size() - played.back().end,
              std::size_t{48'000} * 9 / 10 + kDeviceBufferFrames);
  }
  std::filesystem::remove(first_path);
  std::filesystem::remove(second_path);
}

// The tick before the one where the trail's stretch `index` begins.
std::uint64_t TickBeforeStretch(const std::vector<SpeakerStretch>& stretches, std::size_t index) {
  std::uint64_t tick = 0;
  for (std::size_t i = 0; i < index; ++i) tick += stretches[i].ticks;
  return tick;
}

// --record-audio: the device's samples as it plays them, silence for the ticks it was closed.
TEST(DeviceRecordingTest, HoldsWhatTheDevicePlayedAndTheSilenceBetween) {
  const auto dir = std::filesystem::path(::testing::TempDir());
  const auto first_path = dir / ("recorded_first_" + std::to_string(::getpid()) + ".raw");
  const auto second_path = dir / ("recorded_second_" + std::to_string(::getpid()) + ".raw");
  const auto recording_path = dir / ("recorded_" + std::to_string(::getpid()) + ".wav");
  UseDiskDevice(first_path);
  machine::NullStreams streams;
  machine::Machine machine(machine::ClockKind::kReal, streams);
  sound::Sound sound(machine);
  TickTrail trail;
  machine.AddTickSink(&trail);
  AudioOptions options = testing::Options(AudioKind::kDevice);
  options.record_audio_path = recording_path;
  std::ostringstream warnings;
  auto audio = OpenAudio(machine, options, warnings);
  ASSERT_EQ(warnings.str(), "") << "no device opened";
  audio->Start();
  machine.StartClock();
  machine.Pause(std::chrono::milliseconds(50));
  sound.PlayMusic(kVictoryTuneLow);
  machine.WaitForPlayer([] { return false; });
  ASSERT_TRUE(WaitUntilClosed(first_path));
  std::this_thread::sleep_for(std::chrono::milliseconds(500));
  UseDiskDevice(second_path);
  sound.PlayMusic(kVictoryTuneHigh);
  machine.WaitForPlayer([] { return false; });
  ASSERT_TRUE(WaitUntilClosed(second_path));
  machine.StopClock();
  audio->Close();
  // Each with SDL's silence after it, which the recording does not hold.
  const std::vector<float> first = PlayedSamples(first_path);
  const std::vector<float> second = PlayedSamples(second_path);
  ASSERT_FALSE(first.empty());
  ASSERT_FALSE(second.empty());

  // Where each start of the device falls on the run's ticks: before the first note of each tune.
  const std::vector<SpeakerStretch>& heard = trail.stretches();
  ASSERT_GE(heard.size(), 3u);
  const std::vector<TuneNote> victory = VictoryTuneNotes();
  const std::vector<TuneNote> low(victory.begin(), victory.begin() + 10);
  const std::size_t low_begins = heard.front().divisor == 0 ? 1 : 0;
  const std::size_t high_begins = low_begins + TuneStretches(low).size() + 1;
  const std::uint64_t first_start = FramesAfterTicks(TickBeforeStretch(heard, low_begins), 48'000);
  const std::uint64_t second_start =
      FramesAfterTicks(TickBeforeStretch(heard, high_begins), 48'000);
  ASSERT_LT(first_start + FindSegments(first).back().end, second_start);
  std::vector<float> expected(first_start, 0.0f);
  expected.insert(expected.end(), first.begin(), first.end());
  expected.resize(second_start, 0.0f);
  expected.insert(expected.end(), second.begin(), second.end());

  const WavContents recorded = ReadWav(recording_path);
  EXPECT_EQ(recorded.sample_rate_hz, 48'000);
  EXPECT_EQ(recorded.channels, 1);
  // The run's ticks, to the last.
  EXPECT_GE(recorded.samples.size(), FramesAfterTicks(machine.ticks(), 48'000));
  expected.resize(recorded.samples.size(), 0.0f);
  constexpr float kPcm16Tolerance = 1.5f / 32'768;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    ASSERT_NEAR(recorded.samples[i], expected[i], kPcm16Tolerance) << "frame " << i;
  }
  std::filesystem::remove(first_path);
  std::filesystem::remove(second_path);
  std::filesystem::remove(recording_path);
}

// With SDL's dummy driver, which plays nothing at the pace of a sound card: the recording lasts
// as long as the run, silences included, and each tune is where the run played it.
TEST(DeviceRecordingTest, LastsAsLongAsTheRunOnARealTimeDevice) {
  const auto recording_path = std::filesystem::path(::testing::TempDir()) /
                              ("recorded_dummy_" + std::to_string(::getpid()) + ".wav");
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  machine::NullStreams streams;
  machine::Machine machine(machine::ClockKind::kReal, streams);
  sound::Sound sound(machine);
  TickTrail trail;
  machine.AddTickSink(&trail);
  AudioOptions options = testing::Options(AudioKind::kDevice);
  options.record_audio_path = recording_path;
  std::ostringstream warnings;
  auto audio = OpenAudio(machine, options, warnings);
  ASSERT_EQ(warnings.str(), "") << "no device opened";
  audio->Start();
  const auto started = std::chrono::steady_clock::now();
  machine.StartClock();
  sound.PlayMusic(kVictoryTuneLow);
  machine.WaitForPlayer([] { return false; });
  // Long enough for the device to close.
  machine.Pause(std::chrono::milliseconds(1800));
  sound.PlayMusic(kVictoryTuneHigh);
  machine.WaitForPlayer([] { return false; });
  machine.Pause(std::chrono::milliseconds(300));
  machine.StopClock();
  const auto run_ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                          std::chrono::steady_clock::now() - started)
                          .count();
  audio->Close();

  const WavContents recorded = ReadWav(recording_path);
  // The run's ticks, which the device leads by what it has buffered each time it plays.
  EXPECT_EQ(recorded.samples.size(), FramesAfterTicks(machine.ticks(), 48'000));
  const auto recorded_ms = static_cast<double>(recorded.samples.size()) / 48.0;
  EXPECT_GE(recorded_ms, static_cast<double>(run_ms) - 100.0);
  EXPECT_LE(recorded_ms, static_cast<double>(run_ms) + 500.0);
  const std::vector<Segment> notes = FindSegments(recorded.samples);
  const std::vector<TuneNote> victory = VictoryTuneNotes();
  ASSERT_EQ(notes.size(), victory.size());
  // The high tune's first note where its tick is, after the silence the device did not play.
  const std::vector<SpeakerStretch>& heard = trail.stretches();
  std::size_t high_begins = 0;
  for (std::size_t i = 0, sounding = 0; i < heard.size(); ++i) {
    if (heard[i].divisor != 0 && heard[i].divisor != machine::kSilentDivisor && ++sounding == 11) {
      high_begins = i;
      break;
    }
  }
  ASSERT_NE(high_begins, 0u);
  const auto due = static_cast<double>(FirstFrameOfTick(TickBeforeStretch(heard, high_begins) + 1));
  EXPECT_NEAR(static_cast<double>(notes[10].begin), due, 2.0);
  std::filesystem::remove(recording_path);
}

}  // namespace
}  // namespace vurnu::frontend
