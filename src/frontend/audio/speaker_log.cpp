// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/audio/speaker_log.h"

#include "frontend/audio/audio_error.h"

namespace vurnu::frontend::audio {

SpeakerLog::SpeakerLog(const std::filesystem::path& path) : file_(path, std::ios::binary) {
  if (!file_) throw AudioError("cannot write the speaker log " + path.string());
  lines_.reserve(64 * 1024);  // the game's music needs a few kilobytes; no growth while it plays
}

SpeakerLog::~SpeakerLog() {
  try {
    Close();
  } catch (const AudioError&) {
    // A destructor cannot report it; Close() does for callers that want to know.
  }
}

void SpeakerLog::OnTickDone(std::uint64_t tick, machine::SpeakerState speaker) {
  std::lock_guard lock(mutex_);  // only Close() competes for it
  if (closed_ || speaker == last_) return;
  last_ = speaker;
  // Short numbers stay in the string's own storage: nothing is allocated per line.
  lines_ += std::to_string(tick);
  lines_ += ' ';
  lines_ += speaker.divisor == 0 ? std::string("off") : std::to_string(speaker.divisor);
  lines_ += '\n';
}

void SpeakerLog::Close() {
  std::lock_guard lock(mutex_);
  if (closed_) return;
  closed_ = true;
  file_ << lines_;
  file_.close();
  if (!file_) throw AudioError("cannot write the speaker log");
}

}  // namespace vurnu::frontend::audio
