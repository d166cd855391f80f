// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/audio/speaker_log.h"

#include "frontend/audio/audio_error.h"

namespace vurnu::frontend {
namespace {
// Lines are written out once this much waits (a few hundred changes), or once the first of
// them has waited this long.
constexpr std::size_t kWriteAtBytes = 4 * 1024;
constexpr auto kLongestUnwritten = std::chrono::milliseconds(200);
}  // namespace

SpeakerLog::SpeakerLog(const std::filesystem::path& path, int end_request_fd) : path_(path) {
  std::string reason;
  file_ = StreamFile::Open(path, end_request_fd, reason);
  if (!file_) {
    throw AudioError("--speaker-log=" + path.string() +
                     ": cannot write the speaker log: " + reason);
  }
  // Room enough that the sink does not allocate while the writer keeps up.
  lines_.reserve(2 * kWriteAtBytes);
  writing_.reserve(2 * kWriteAtBytes);
  writer_ = std::thread([this] { WriteAsTheyCome(); });
}

SpeakerLog::~SpeakerLog() {
  try {
    Close();
  } catch (const AudioError&) {
    // A destructor cannot report it; Close() does for callers that want to know.
  }
}

void SpeakerLog::OnTickDone(std::uint64_t tick, machine::SpeakerState speaker) {
  bool wake_writer = false;
  {
    std::lock_guard lock(lines_mutex_);
    if (closed_) return;
    const bool first = lines_.empty();
    line_maker_.Add(lines_, tick, speaker);
    wake_writer = (first && !lines_.empty()) || lines_.size() >= kWriteAtBytes;
  }
  if (wake_writer) lines_waiting_.notify_one();
}

void SpeakerLog::WriteAsTheyCome() {
  std::unique_lock lock(lines_mutex_);
  for (;;) {
    lines_waiting_.wait(lock, [this] { return closed_ || !lines_.empty(); });
    // Let more gather, so that a tune is not written a line at a time.
    lines_waiting_.wait_for(lock, kLongestUnwritten,
                            [this] { return closed_ || lines_.size() >= kWriteAtBytes; });
    if (closed_) return;
    lock.unlock();
    Flush();
    lock.lock();
  }
}

void SpeakerLog::Flush() {
  std::lock_guard file_lock(file_mutex_);
  {
    std::lock_guard lock(lines_mutex_);
    writing_.swap(lines_);
  }
  if (writing_.empty()) return;
  file_->Write(writing_);
  writing_.clear();
}

void SpeakerLog::Close() {
  if (!writer_.joinable()) return;  // closed already
  {
    std::lock_guard lock(lines_mutex_);
    closed_ = true;
  }
  lines_waiting_.notify_one();
  writer_.join();
  Flush();
  const std::string failure = file_->Close();
  if (!failure.empty()) {
    throw AudioError("cannot write the speaker log " + path_.string() + ": " + failure);
  }
}

}  // namespace vurnu::frontend
