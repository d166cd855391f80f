// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/audio/device_recording.h"

#ifdef _WIN32
// sf_wchar_open, for Windows' UTF-16 paths.
#include <windows.h>
#define ENABLE_SNDFILE_WINDOWS_PROTOTYPES 1
#endif
#include <sndfile.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "frontend/audio/audio_error.h"
#include "frontend/audio/tick_frames.h"

namespace vurnu::frontend {
namespace {

constexpr auto kWriteEvery = std::chrono::milliseconds(250);
constexpr float kPcm16FullScale = 32'767.0f;
constexpr std::size_t kPcmBlockFrames = 8192;

// libsndfile wraps the host's reason: "System error : No space left on device." says what
// strerror() says.
std::string HostWords(std::string text) {
  constexpr std::string_view kSystemError = "System error : ";
  if (text.starts_with(kSystemError)) text.erase(0, kSystemError.size());
  if (text.ends_with('.')) text.pop_back();
  return text;
}

}  // namespace

DeviceRecording::DeviceRecording(const std::filesystem::path& path, std::uint32_t sample_rate_hz)
    : sample_rate_hz_(sample_rate_hz), path_(path), pcm_(kPcmBlockFrames) {
  SF_INFO info{};
  info.samplerate = static_cast<int>(sample_rate_hz);
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
#ifdef _WIN32
  file_ = sf_wchar_open(path.c_str(), SFM_WRITE, &info);
#else
  file_ = sf_open(path.c_str(), SFM_WRITE, &info);
#endif
  if (file_ == nullptr) {
    throw AudioError("--record-audio=" + path.string() +
                     ": cannot write the WAV file: " + HostWords(sf_strerror(nullptr)));
  }
  sf_command(file_, SFC_SET_UPDATE_HEADER_AUTO, nullptr, SF_TRUE);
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
    WriteSilence(silence.frames);
  }
  WriteSamples(rest);
  writing_.clear();
  writing_silences_.clear();
  lock.lock();
}

void DeviceRecording::WriteSamples(std::span<const float> samples) {
  samples_written_ += samples.size();
  while (!samples.empty()) {
    const std::size_t block = std::min(samples.size(), pcm_.size());
    // Rounded to the nearest step and clipped, as the WAV output's are.
    for (std::size_t i = 0; i < block; ++i) {
      pcm_[i] = static_cast<std::int16_t>(
          std::lrint(std::clamp(samples[i], -1.0f, 1.0f) * kPcm16FullScale));
    }
    const auto frames = static_cast<sf_count_t>(block);
    if (sf_writef_short(file_, pcm_.data(), frames) != frames && failure_.empty()) {
      failure_ = HostWords(sf_strerror(file_));
    }
    samples = samples.subspan(block);
  }
}

void DeviceRecording::WriteSilence(std::uint64_t frames) {
  std::fill(pcm_.begin(), pcm_.end(), std::int16_t{0});
  while (frames > 0) {
    const std::uint64_t block = std::min<std::uint64_t>(frames, pcm_.size());
    const auto count = static_cast<sf_count_t>(block);
    if (sf_writef_short(file_, pcm_.data(), count) != count && failure_.empty()) {
      failure_ = HostWords(sf_strerror(file_));
    }
    frames -= block;
  }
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
  const int close_error = sf_close(file_);
  file_ = nullptr;
  if (failure_.empty() && close_error != 0) failure_ = sf_error_number(close_error);
  if (!failure_.empty()) {
    throw AudioError("cannot write the recorded sound " + path_.string() + ": " + failure_);
  }
}

}  // namespace vurnu::frontend
