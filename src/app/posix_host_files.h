// SPDX-License-Identifier: GPL-2.0-or-later
// The host's files on a POSIX system (and under emscripten, whose file system is POSIX's).
#pragma once

#include "machine/host_files.h"

namespace vurnu::app {

class PosixHostFiles final : public machine::HostFiles {
 public:
  // `end_request_fd` turns readable once the run is asked to end (PosixStreams::wake_fd());
  // a read that waits or reads on then gives up. -1: nothing to watch.
  explicit PosixHostFiles(int end_request_fd = -1) : end_request_fd_(end_request_fd) {}

  machine::HostFileOpening OpenForReading(const std::filesystem::path& path) override;

 private:
  int end_request_fd_;
};

}  // namespace vurnu::app
