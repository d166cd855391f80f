// SPDX-License-Identifier: GPL-2.0-or-later
// The speaker log: one text line per change of the speaker, as the player leaves it after a tick.
//
//   <tick> <divisor>   the speaker sounds 1,193,180 / divisor Hz from player tick <tick> on
//   <tick> off         the speaker is switched off from player tick <tick> on
//
// Ticks count player ticks (2,048 / 1,193,180 s) from the start of the run, from 1. A new note
// at the divisor already sounding is a change too, so it gets its own line; the silent
// divisor 18 appears as "18". A switch-off that no tick followed (the closing steps stop the
// music on the game thread) is logged on close, at the tick after the last one. Lines are kept
// in memory (the sink runs on the audio thread) and written when the log is closed.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>

#include "machine/machine.h"

namespace vurnu::frontend::audio {

class SpeakerLog : public machine::TickSink {
 public:
  // Opens the file now, so a path that cannot be written fails at start (AudioError).
  explicit SpeakerLog(const std::filesystem::path& path);
  ~SpeakerLog() override;

  void OnTickDone(std::uint64_t tick, machine::SpeakerState speaker) override;
  // Writes the lines and closes the file; later ticks are ignored. Throws AudioError when the
  // write fails.
  void Close();

 private:
  std::mutex mutex_;
  std::ofstream file_;
  std::string lines_;
  machine::SpeakerState last_{0, 0};
  bool closed_ = false;
};

}  // namespace vurnu::frontend::audio
