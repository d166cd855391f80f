// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/audio/wav_writer.h"

#include <sndfile.h>

#include <span>

#include "frontend/audio/audio_error.h"

namespace vurnu::frontend::audio {
namespace {
constexpr std::size_t kBufferFrames = 8192;  // written in blocks, not a call per tick
}  // namespace

WavWriter::WavWriter(const std::filesystem::path& path, const SynthOptions& options)
    : synth_(options), buffer_(kBufferFrames) {
  SF_INFO info{};
  info.samplerate = static_cast<int>(options.sample_rate_hz);
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
  file_ = sf_open(path.c_str(), SFM_WRITE, &info);
  if (file_ == nullptr) {
    throw AudioError("cannot write the WAV file " + path.string() + ": " + sf_strerror(nullptr));
  }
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
  synth_.Hold(speaker, 1);
  RenderReady();
}

void WavWriter::RenderReady() {
  for (;;) {
    const std::size_t rendered =
        synth_.Render(std::span<float>(buffer_).subspan(buffered_, buffer_.size() - buffered_));
    buffered_ += rendered;
    if (buffered_ == buffer_.size()) WriteBuffered();
    if (rendered == 0) return;
  }
}

void WavWriter::WriteBuffered() {
  const auto frames = static_cast<sf_count_t>(buffered_);
  if (sf_writef_float(file_, buffer_.data(), frames) != frames) write_failed_ = true;
  buffered_ = 0;
}

void WavWriter::Close() {
  std::lock_guard lock(mutex_);
  if (file_ == nullptr) return;
  synth_.Finish();
  RenderReady();
  WriteBuffered();
  const bool close_failed = sf_close(file_) != 0;
  file_ = nullptr;
  if (write_failed_ || close_failed) throw AudioError("cannot write the WAV file");
}

}  // namespace vurnu::frontend::audio
