// SPDX-License-Identifier: GPL-2.0-or-later
// A file written as the run goes (the transcript, the speaker log), which may be a pipe or a
// FIFO whose reader stops reading. Its writes wait for the reader in poll() beside the end
// request's descriptor, never in write(): an end request (a signal, the window closed) lets a
// writer waiting for a stalled reader go, so the run can end in order. Once the end has been
// asked for, a reader gets a short grace to take what waits; then the rest is dropped.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vurnu::frontend {

class StreamFile {
 public:
  // Creates or empties `path` for writing; nullptr and `reason` (the host's words) when it
  // cannot. Opening a FIFO waits for its reader, as any writer's does. `end_request_fd` turns
  // readable once the run is to end (-1: never).
  static std::unique_ptr<StreamFile> Open(const std::filesystem::path& path, int end_request_fd,
                                          std::string& reason);
  ~StreamFile();
  StreamFile(const StreamFile&) = delete;
  StreamFile& operator=(const StreamFile&) = delete;

  // Writes all of `bytes`, waiting for a slow reader, unless an earlier write failed or the end
  // came while the reader was not reading. Empty when written (or dropped at the end), else
  // why the file could not be written (the first failure; nothing more is written then). One
  // thread at a time.
  std::string Write(std::string_view bytes);
  // The first failure's reason, or empty.
  const std::string& failure() const { return failure_; }
  // True when the end came while the reader was not reading and text was dropped.
  bool cut_short() const { return cut_short_; }
  // Closes the file; the first failure's reason (close() reports one too), or empty.
  std::string Close();

 private:
  StreamFile(int fd, int end_request_fd) : fd_(fd), end_request_fd_(end_request_fd) {}
  // Until the file takes more; false when the end came and the grace ran out.
  bool WaitUntilWritable();

  int fd_;
  int end_request_fd_;
  std::string failure_;
  bool cut_short_ = false;
  std::optional<std::chrono::steady_clock::time_point> grace_ends_;
};

}  // namespace vurnu::frontend
