// SPDX-License-Identifier: GPL-2.0-or-later
// --record-keys: every key the game receives, written as a key script that --keys plays back
// to the same run.
//
// A key script types its next line each time the game waits for a key with the buffer empty.
// So a recorded line holds the keys that came between two such moments (the start of the run
// counts as one): a key the game waited for begins a line, and the keys typed ahead while the
// game was busy (a tune playing, a room being printed) follow it on the same line, to be typed
// at once, as they were waiting in the buffer when the game looked. The game reads keys only
// from the buffer, and its screens depend only on which keys it finds there in which order;
// so played back, even on the virtual clock, where music runs to its end before a line is
// typed, the run prints the same text and shows the same screens. A moment no key followed
// (the game waited, found a key the game reads as none) gives no line: an empty line takes
// nothing from a replay.
//
// {wait MS} stands before a key where time passed since the last key or moment: the player's
// pauses, so that a replay on the real clock keeps the pace.
//
// Each key is handed to the output as it comes, by a thread of the recorder's own (the output
// may wait for a slow reader; the machine calls the recorder holding its lock), so a run that
// ends badly keeps what was typed.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "machine/keyboard.h"

namespace vurnu::app {

// Writes a piece of the script: empty when it was written, else why it could not be.
using KeyRecordOutput = std::function<std::string(std::string_view utf8)>;
// The run's time in milliseconds: the steady clock, or the player ticks of a virtual run.
using RunClock = std::function<std::uint64_t()>;

class KeyRecorder : public machine::KeyObserver {
 public:
  KeyRecorder(KeyRecordOutput output, RunClock now_ms);
  ~KeyRecorder() override;
  KeyRecorder(const KeyRecorder&) = delete;
  KeyRecorder& operator=(const KeyRecorder&) = delete;

  void OnKeyTyped(machine::BiosKey key) override;
  void OnKeyWaitBegins() override;

  // Writes what waits and ends the last line; later keys are not recorded. Empty when the
  // whole script was written, else why it could not be (the first failure's reason).
  std::string Finish();

 private:
  void WriteAsTheyCome();
  // Hands what waits to the output; on the writer thread, or once it has stopped.
  void WritePending(std::unique_lock<std::mutex>& lock);

  KeyRecordOutput output_;
  RunClock now_ms_;

  std::mutex mutex_;  // guards everything below
  std::condition_variable pending_waits_;
  std::string pending_;
  std::string writing_;
  bool line_has_keys_ = false;
  std::uint64_t last_event_ms_;
  bool finished_ = false;
  std::string failure_;

  std::thread writer_;
};

}  // namespace vurnu::app
