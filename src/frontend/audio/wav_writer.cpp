// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/audio/wav_writer.h"

#ifdef _WIN32
// sf_wchar_open, for Windows' UTF-16 paths.
#include <windows.h>
#define ENABLE_SNDFILE_WINDOWS_PROTOTYPES 1
#endif
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <span>

#include "frontend/audio/audio_error.h"

namespace vurnu::frontend {
namespace {
constexpr std::size_t kBufferFrames = 8192;  // written in blocks, not a call per tick
constexpr float kPcm16FullScale = 32'767.0f;

// libsndfile wraps the host's reason: "System error : No space left on device." says what
// strerror() says.
std::string HostWords(std::string text) {
  constexpr std::string_view kSystemError = "System error : ";
  if (text.starts_with(kSystemError)) text.erase(0, kSystemError.size());
  if (text.ends_with('.')) text.pop_back();
  return text;
}
}  // namespace

WavWriter::WavWriter(const std::filesystem::path& path, const SynthOptions& options)
    : synth_(MakeSpeakerModel(options)),
      buffer_(kBufferFrames),
      pcm_buffer_(kBufferFrames),
      path_(path) {
  SF_INFO info{};
  info.samplerate = static_cast<int>(options.sample_rate_hz);
  info.channels = 1;
  // Plain 16-bit PCM: the format every player and reader takes without a word.
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
#ifdef _WIN32
  file_ = sf_wchar_open(path.c_str(), SFM_WRITE, &info);
#else
  file_ = sf_open(path.c_str(), SFM_WRITE, &info);
#endif
  if (file_ == nullptr) {
    throw AudioError("--audio=wav:" + path.string() +
                     ": cannot write the WAV file: " + HostWords(sf_strerror(nullptr)));
  }
  // The header is brought up to date after every block, so the file is whole at every moment,
  // whatever ends the run.
  sf_command(file_, SFC_SET_UPDATE_HEADER_AUTO, nullptr, SF_TRUE);
}

WavWriter::~WavWriter() {
  try {
    Close();
  } catch (const AudioError&) {
    // A destructor cannot report it; Close() does for callers that want to know.
  }
}

void WavWriter::OnTickDone(std::uint64_t /*tick*/, machine::SpeakerState speaker) {
  std::lock_guard lock(mutex_);
  if (file_ == nullptr) return;
  synth_->Hold(speaker, 1);
  RenderReady();
}

void WavWriter::RenderReady() {
  for (;;) {
    const std::size_t rendered =
        synth_->Render(std::span<float>(buffer_).subspan(buffered_, buffer_.size() - buffered_));
    buffered_ += rendered;
    if (buffered_ == buffer_.size()) WriteBuffered();
    if (rendered == 0) return;
  }
}

void WavWriter::WriteBuffered() {
  // Rounded to the nearest step, and a peak past full scale (the speaker filter's overshoot)
  // clipped instead of wrapping round; done here so the file's samples do not depend on how a
  // library converts.
  for (std::size_t i = 0; i < buffered_; ++i) {
    pcm_buffer_[i] = static_cast<std::int16_t>(
        std::lrint(std::clamp(buffer_[i], -1.0f, 1.0f) * kPcm16FullScale));
  }
  const auto frames = static_cast<sf_count_t>(buffered_);
  if (sf_writef_short(file_, pcm_buffer_.data(), frames) != frames && failure_.empty()) {
    failure_ = HostWords(sf_strerror(file_));
  }
  buffered_ = 0;
}

void WavWriter::Flush() {
  std::lock_guard lock(mutex_);
  if (file_ != nullptr && buffered_ > 0) WriteBuffered();
}

void WavWriter::Close() {
  std::lock_guard lock(mutex_);
  if (file_ == nullptr) return;
  synth_->Finish();
  RenderReady();
  WriteBuffered();
  const int close_error = sf_close(file_);
  file_ = nullptr;
  if (failure_.empty() && close_error != 0) failure_ = sf_error_number(close_error);
  if (!failure_.empty()) {
    throw AudioError("cannot write the WAV file " + path_.string() + ": " + failure_);
  }
}

}  // namespace vurnu::frontend
