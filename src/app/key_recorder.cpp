// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/key_recorder.h"

#include "app/key_script.h"

namespace vurnu::app {

KeyRecorder::KeyRecorder(KeyRecordOutput output, RunClock now_ms)
    : output_(std::move(output)), now_ms_(std::move(now_ms)), last_event_ms_(now_ms_()) {
  writer_ = std::thread([this] { WriteAsTheyCome(); });
}

KeyRecorder::~KeyRecorder() {
  Finish();
}

void KeyRecorder::OnKeyTyped(machine::BiosKey key) {
  {
    std::lock_guard lock(mutex_);
    if (finished_) return;
    const std::uint64_t now = now_ms_();
    if (now > last_event_ms_) pending_ += "{wait " + std::to_string(now - last_event_ms_) + "}";
    last_event_ms_ = now;
    pending_ += KeyScriptTextOf(key);
    line_has_keys_ = true;
  }
  pending_waits_.notify_one();
}

void KeyRecorder::OnKeyWaitBegins() {
  {
    std::lock_guard lock(mutex_);
    if (finished_) return;
    last_event_ms_ = now_ms_();
    if (!line_has_keys_) return;
    pending_ += '\n';
    line_has_keys_ = false;
  }
  pending_waits_.notify_one();
}

void KeyRecorder::WritePending(std::unique_lock<std::mutex>& lock) {
  writing_.swap(pending_);
  lock.unlock();
  std::string problem;
  if (!writing_.empty()) problem = output_(writing_);
  writing_.clear();
  lock.lock();
  if (failure_.empty()) failure_ = problem;
}

void KeyRecorder::WriteAsTheyCome() {
  std::unique_lock lock(mutex_);
  for (;;) {
    pending_waits_.wait(lock, [this] { return finished_ || !pending_.empty(); });
    if (finished_) return;
    WritePending(lock);
  }
}

std::string KeyRecorder::Finish() {
  std::unique_lock lock(mutex_);
  if (!finished_) {
    finished_ = true;
    // A file of whole lines, even when the run ended after keys the game took no more.
    if (line_has_keys_) pending_ += '\n';
    lock.unlock();
    pending_waits_.notify_one();
    writer_.join();
    lock.lock();
    WritePending(lock);
  }
  return failure_;
}

}  // namespace vurnu::app
