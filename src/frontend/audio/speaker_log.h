// SPDX-License-Identifier: GPL-2.0-or-later
// The speaker log: one text line per change of the speaker, as the player leaves it after a tick.
//
//   <tick> <divisor>   the speaker sounds 1,193,180 / divisor Hz from player tick <tick> on
//   <tick> off         the speaker is switched off from player tick <tick> on
//
// Ticks count player ticks (2,048 / 1,193,180 s) from the start of the run, from 1. A new note
// at the divisor already sounding is a change too, so it gets its own line; the silent
// divisor 18 appears as "18". A switch-off that no tick followed (the closing steps stop the
// music on the game thread) is logged on close, at the tick after the last one.
//
// The log is written as the run goes, so an end the program does not see (SIGKILL, a crash)
// loses only the last few lines: the sink, which may run on the audio device's thread, only
// adds its line to a buffer; a thread of the log's own writes the buffer out once it holds a
// few kilobytes or its first line is 200 ms old, and Flush() writes it at once (the game calls
// it whenever it begins to wait for input). The file may be a FIFO whose reader stops reading:
// its writes then wait where an end request reaches them (frontend/output/stream_file.h).
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "frontend/audio/speaker_log_lines.h"
#include "frontend/output/stream_file.h"
#include "machine/player_clock.h"

namespace vurnu::frontend {

class SpeakerLog : public machine::TickSink {
 public:
  // Opens the file now, so a path that cannot be written fails at start (AudioError).
  // `end_request_fd` turns readable once the run is to end (-1: never).
  explicit SpeakerLog(const std::filesystem::path& path, int end_request_fd = -1);
  ~SpeakerLog() override;

  void OnTickDone(std::uint64_t tick, machine::SpeakerState speaker) override;
  // Writes the lines logged so far to the file. Any thread.
  void Flush();
  // Writes the rest and closes the file; later ticks are ignored. Throws AudioError, naming the
  // file and the cause, when a write failed. Call it on one thread, after the last Flush().
  void Close();

 private:
  void WriteAsTheyCome();

  std::mutex lines_mutex_;  // held only to add a line or to take the lines
  std::condition_variable lines_waiting_;
  std::string lines_;
  SpeakerLogLines line_maker_;
  bool closed_ = false;

  std::mutex file_mutex_;  // one writer at a time, so the lines reach the file in order
  std::filesystem::path path_;
  std::unique_ptr<StreamFile> file_;
  std::string writing_;

  std::thread writer_;  // runs WriteAsTheyCome() until Close()
};

}  // namespace vurnu::frontend
