// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/audio/wav_writer.h"

#include <span>

#include "frontend/audio/audio_error.h"

namespace vurnu::frontend {
namespace {
constexpr std::size_t kBufferFrames = 8192;  // written in blocks, not a call per tick
}  // namespace

WavWriter::WavWriter(const std::filesystem::path& path, const SynthOptions& options)
    : synth_(MakeSpeakerModel(options)),
      file_(path, options.sample_rate_hz, "--audio=wav:"),
      buffer_(kBufferFrames),
      path_(path) {}

WavWriter::~WavWriter() {
  try {
    Close();
  } catch (const AudioError&) {
    // A destructor cannot report it; Close() does for callers that want to know.
  }
}

void WavWriter::OnTickDone(std::uint64_t /*tick*/, machine::SpeakerState speaker) {
  std::lock_guard lock(mutex_);
  if (!file_.is_open()) return;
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
  file_.Write(std::span<const float>(buffer_).first(buffered_));
  buffered_ = 0;
}

void WavWriter::Flush() {
  std::lock_guard lock(mutex_);
  if (file_.is_open() && buffered_ > 0) WriteBuffered();
}

void WavWriter::Close() {
  std::lock_guard lock(mutex_);
  if (!file_.is_open()) return;
  synth_->Finish();
  RenderReady();
  WriteBuffered();
  const std::string failure = file_.Close();
  if (!failure.empty()) {
    throw AudioError("cannot write the WAV file " + path_.string() + ": " + failure);
  }
}

}  // namespace vurnu::frontend
