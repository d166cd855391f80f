// SPDX-License-Identifier: GPL-2.0-or-later
// --record-audio: what the audio device plays, written to a WAV file (mono, 16-bit PCM, the
// device's rate) as it plays, in real time: the very samples the device's callback hands it,
// and, for the stretches the device was closed (it closes after a second of silence), as many
// frames of silence as the player ticks that passed meanwhile. So the file lasts as long as the
// run and sounds where the run sounded.
//
// The callback only adds its samples to a buffer (it may not wait on a disk); a thread of the
// recording's own writes them out every few hundred milliseconds, each write leaving a whole
// WAV file on disk.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "frontend/audio/pcm16_wav_file.h"

namespace vurnu::frontend {

class DeviceRecording {
 public:
  // Creates the file now, so a path that cannot be written fails at start (AudioError).
  DeviceRecording(const std::filesystem::path& path, std::uint32_t sample_rate_hz);
  ~DeviceRecording();
  DeviceRecording(const DeviceRecording&) = delete;
  DeviceRecording& operator=(const DeviceRecording&) = delete;

  // The device starts playing after player tick `tick`: the ticks it did not play since it
  // stopped (since the run began, the first time) were silent. On the thread that starts it.
  void DeviceStarted(std::uint64_t tick);
  // The device's callback played `samples`.
  void Played(std::span<const float> samples);
  // The device has stopped: its callback plays no more.
  void DeviceStopped();

  // The run's last tick was `tick`: writes the rest (silence since the device stopped, if it
  // had) and closes the file. Throws AudioError, naming the file and the cause, when a write
  // failed.
  void Close(std::uint64_t tick);

 private:
  // Silence of `frames` frames before the played sample number `at`.
  struct Silence {
    std::uint64_t at;
    std::uint64_t frames;
  };
  void AddSilenceUpTo(std::uint64_t tick);
  void WriteAsTheyCome();
  // Writes what waits; with lock_ held, which it lets go while it writes.
  void WritePending(std::unique_lock<std::mutex>& lock);
  void WriteSamples(std::span<const float> samples);

  const std::uint32_t sample_rate_hz_;
  const std::filesystem::path path_;
  Pcm16WavFile file_;  // the writer's, once it runs

  std::mutex mutex_;  // held only to add or to take what waits, and for the ticks below
  std::condition_variable closing_;
  std::vector<float> samples_;        // played, not yet written
  std::uint64_t samples_played_ = 0;  // in all, written or not
  std::vector<Silence> silences_;
  bool playing_ = false;
  std::uint64_t silent_frames_ = 0;  // in all, written or not
  bool closed_ = false;

  // The writer's own.
  std::vector<float> writing_;
  std::vector<Silence> writing_silences_;
  std::uint64_t samples_written_ = 0;

  std::thread writer_;
};

}  // namespace vurnu::frontend
