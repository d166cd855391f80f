// SPDX-License-Identifier: GPL-2.0-or-later
// The host's files on Windows, opened by their UTF-16 names through the C runtime. Windows has
// no FIFOs and its files do not block, so a read never waits for a writer.
#pragma once

#include "machine/host_files.h"

namespace vurnu::app {

class WindowsHostFiles final : public machine::HostFiles {
 public:
  // The POSIX side's end-request descriptor has no counterpart here: a read never waits.
  explicit WindowsHostFiles(int /*end_request_fd*/ = -1) {}

  machine::HostFileOpening OpenForReading(const std::filesystem::path& path) override;
};

}  // namespace vurnu::app
