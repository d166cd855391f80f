// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/audio/pcm16_wav_file.h"

#ifdef _WIN32
// sf_wchar_open, for Windows' UTF-16 paths.
#include <windows.h>
#define ENABLE_SNDFILE_WINDOWS_PROTOTYPES 1
#endif
#include <sndfile.h>

#include <algorithm>
#include <cmath>

#include "frontend/audio/audio_error.h"

namespace vurnu::frontend {
namespace {

constexpr std::size_t kPcmBlockFrames = 8192;  // converted and written in blocks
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

Pcm16WavFile::Pcm16WavFile(const std::filesystem::path& path, std::uint32_t sample_rate_hz,
                           std::string_view option)
    : pcm_(kPcmBlockFrames) {
  SF_INFO info{};
  info.samplerate = static_cast<int>(sample_rate_hz);
  info.channels = 1;
  // Plain 16-bit PCM: the format every player and reader takes without a word.
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
#ifdef _WIN32
  file_ = sf_wchar_open(path.c_str(), SFM_WRITE, &info);
#else
  file_ = sf_open(path.c_str(), SFM_WRITE, &info);
#endif
  if (file_ == nullptr) {
    throw AudioError(std::string(option) + path.string() +
                     ": cannot write the WAV file: " + HostWords(sf_strerror(nullptr)));
  }
  sf_command(file_, SFC_SET_UPDATE_HEADER_AUTO, nullptr, SF_TRUE);
}

Pcm16WavFile::~Pcm16WavFile() {
  Close();
}

void Pcm16WavFile::Write(std::span<const float> samples) {
  while (file_ != nullptr && !samples.empty()) {
    const std::size_t block = std::min(samples.size(), pcm_.size());
    for (std::size_t i = 0; i < block; ++i) {
      pcm_[i] = static_cast<std::int16_t>(
          std::lrint(std::clamp(samples[i], -1.0f, 1.0f) * kPcm16FullScale));
    }
    WritePcm(block);
    samples = samples.subspan(block);
  }
}

void Pcm16WavFile::WriteSilence(std::uint64_t frames) {
  std::fill(pcm_.begin(), pcm_.end(), std::int16_t{0});
  while (file_ != nullptr && frames > 0) {
    const auto block = static_cast<std::size_t>(std::min<std::uint64_t>(frames, pcm_.size()));
    WritePcm(block);
    frames -= block;
  }
}

void Pcm16WavFile::WritePcm(std::size_t frames) {
  const auto count = static_cast<sf_count_t>(frames);
  if (sf_writef_short(file_, pcm_.data(), count) != count && failure_.empty()) {
    failure_ = HostWords(sf_strerror(file_));
  }
}

std::string Pcm16WavFile::Close() {
  if (file_ == nullptr) return failure_;
  const int close_error = sf_close(file_);
  file_ = nullptr;
  if (failure_.empty() && close_error != 0) failure_ = sf_error_number(close_error);
  return failure_;
}

}  // namespace vurnu::frontend
