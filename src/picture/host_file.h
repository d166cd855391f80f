// SPDX-License-Identifier: GPL-2.0-or-later
// A data file opened read-only on the host, closed when it goes out of scope.
#pragma once

#include <filesystem>

#include "console/program_stop.h"
#include "picture/block_reader.h"

namespace vurnu::picture {

// How the reads of a data file wait. A data file may block (a FIFO with no writer yet, a
// terminal) or never end (/dev/zero): its reads then go on as the host gives them, but an end
// request must still end the run.
struct FileWaits {
  // Turns readable once the run is asked to end; a read then ends the program in order
  // (EndProgram) instead of waiting or reading on. -1: nothing to watch.
  int end_request_fd = -1;
};

class HostFile final : public BlockReader {
 public:
  // A failure to open stops the program with the matching numbered error at `site`. The open
  // itself never waits (a FIFO waits for its writer in Read()).
  static HostFile OpenForReading(const std::filesystem::path& path, console::CallSite site,
                                 FileWaits waits = {});

  HostFile(HostFile&& other) noexcept;
  HostFile& operator=(HostFile&&) = delete;
  ~HostFile() override;

  // Waits until the file has bytes (or its end) to give, then reads them.
  ReadOutcome Read(std::span<std::uint8_t> destination) override;
  void Close();

 private:
  HostFile(int descriptor, FileWaits waits) : descriptor_(descriptor), waits_(waits) {}
  void WaitUntilReadable();

  int descriptor_;
  FileWaits waits_;
};

}  // namespace vurnu::picture
