// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/audio/device_recording.h"

#include <chrono>

#include "frontend/audio/audio_error.h"
#include "frontend/audio/tick_frames.h"

namespace vurnu::frontend {
namespace {

constexpr auto kWriteEvery = std::chrono::milliseconds(250);

}  // namespace

DeviceRecording::DeviceRecording(const std::filesystem::path& path, std::uint32_t sample_rate_hz)
    : sample_rate_hz_(sample_rate_hz), path_(path), file_(path, sample_rate_hz, "--record-audio=") {
  // Room for a few seconds, so that the callback does not allocate while the writer keeps up.
  samples_.reserve(4 * static_cast<std::size_t>(sample_rate_hz));
  writing_.reserve(samples_.capacity());
  writer_ = std::thread([this] { WriteAsTheyCome(); });
}

DeviceRecording::~DeviceRecording() {
  try {
    Close(0);
  } catch (const AudioError&) {
    // A destructor cannot report it; Close() does for callers that want to know.
  }
}

void DeviceRecording::AddSilenceUpTo(std::uint64_t tick) {
  // The file as long as the run's ticks, on their own grid of frames: the silence fills what
  // the device did not play, less what it played past the ticks it advanced (the silence it
  // was given after it gave the clock back, before it closed).
  const std::uint64_t frames_due = FramesAfterTicks(tick, sample_rate_hz_);
  const std::uint64_t frames_there = samples_played_ + silent_frames_;
  if (frames_due <= frames_there) return;
  silences_.push_back({samples_played_, frames_due - frames_there});
  silent_frames_ = frames_due - samples_played_;
}

void DeviceRecording::DeviceStarted(std::uint64_t tick) {
  std::lock_guard lock(mutex_);
  if (closed_ || playing_) return;
  AddSilenceUpTo(tick);
  playing_ = true;
}

void DeviceRecording::Played(std::span<const float> samples) {
  std::lock_guard lock(mutex_);
  if (closed_) return;
  samples_.insert(samples_.end(), samples.begin(), samples.end());
  samples_played_ += samples.size();
}

void DeviceRecording::DeviceStopped() {
  std::lock_guard lock(mutex_);
  playing_ = false;
}

void DeviceRecording::WriteAsTheyCome() {
  std::unique_lock lock(mutex_);
  while (!closed_) {
    closing_.wait_for(lock, kWriteEvery, [this] { return closed_; });
    if (closed_) return;
    WritePending(lock);
  }
}

void DeviceRecording::WritePending(std::unique_lock<std::mutex>& lock) {
  writing_.swap(samples_);
  writing_silences_.swap(silences_);
  lock.unlock();
  std::span<const float> rest(writing_);
  for (const Silence& silence : writing_silences_) {
    const auto before = static_cast<std::size_t>(silence.at - samples_written_);
    WriteSamples(rest.first(before));
    rest = rest.subspan(before);
    file_.WriteSilence(silence.frames);
  }
  WriteSamples(rest);
  writing_.clear();
  writing_silences_.clear();
  lock.lock();
}

void DeviceRecording::WriteSamples(std::span<const float> samples) {
  samples_written_ += samples.size();
  file_.Write(samples);
}

void DeviceRecording::Close(std::uint64_t tick) {
  std::unique_lock lock(mutex_);
  if (closed_) return;
  if (!playing_) AddSilenceUpTo(tick);
  closed_ = true;
  lock.unlock();
  closing_.notify_one();
  writer_.join();
  lock.lock();
  WritePending(lock);
  const std::string failure = file_.Close();
  if (!failure.empty()) {
    throw AudioError("cannot write the recorded sound " + path_.string() + ": " + failure);
  }
}

}  // namespace vurnu::frontend
