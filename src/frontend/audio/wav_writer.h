// SPDX-License-Identifier: GPL-2.0-or-later
// Renders the speaker to a WAV file (mono, 16-bit PCM, the synth's rate), tick by tick: the
// same samples an audio device would get. Runs on whichever thread owns the player clock. The
// samples are written in blocks as the run goes, each leaving a whole WAV file on disk.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <vector>

#include "frontend/audio/pcm16_wav_file.h"
#include "frontend/audio/speaker_model.h"
#include "machine/player_clock.h"

namespace vurnu::frontend {

class WavWriter : public machine::TickSink {
 public:
  // Creates the file now, so a path that cannot be written fails at start (AudioError).
  WavWriter(const std::filesystem::path& path, const SynthOptions& options);
  ~WavWriter() override;

  // Renders the tick's frames with the speaker as the tick left it.
  void OnTickDone(std::uint64_t tick, machine::SpeakerState speaker) override;
  // Writes the frames rendered so far, which otherwise wait until a block of them is full.
  // Any thread.
  void Flush();
  // Renders what is left (the last note's fade), writes it and closes the file; later ticks
  // are ignored. Throws AudioError, naming the file and the cause, when a write failed.
  void Close();

 private:
  void RenderReady();
  void WriteBuffered();

  std::mutex mutex_;  // only Close() competes for it
  std::unique_ptr<SpeakerModel> synth_;
  Pcm16WavFile file_;
  std::vector<float> buffer_;
  std::size_t buffered_ = 0;
  std::filesystem::path path_;
};

}  // namespace vurnu::frontend
