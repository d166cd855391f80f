// SPDX-License-Identifier: GPL-2.0-or-later
// The host's files as the program reads them: opened by path, read in blocks. The app provides
// the real ones (app/posix_host_files.h); the core makes no file-system call of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>

namespace vurnu::machine {

struct HostReadOutcome {
  std::size_t bytes = 0;       // 0 with no error and no end request: the end of the file
  int host_error = 0;          // the errno value of a failed read; then `bytes` is 0
  bool end_requested = false;  // the run is asked to end: the read gave up, `bytes` is 0
};

// A file open for reading, closed when destroyed.
class HostFileReader {
 public:
  virtual ~HostFileReader() = default;
  // Waits until the file has bytes (or its end) to give, then reads up to destination.size()
  // of them. A file may block (a FIFO with no writer yet, a terminal) or never end
  // (/dev/zero): an end request still ends the wait, and every read looks at it first.
  virtual HostReadOutcome Read(std::span<std::uint8_t> destination) = 0;
};

struct HostFileOpening {
  std::unique_ptr<HostFileReader> file;  // null when the open failed
  int host_error = 0;                    // then the errno value; EISDIR for a directory
};

class HostFiles {
 public:
  virtual ~HostFiles() = default;
  // Opens `path` for reading. Never waits: a FIFO waits for its writer in Read().
  virtual HostFileOpening OpenForReading(const std::filesystem::path& path) = 0;
};

}  // namespace vurnu::machine
