// SPDX-License-Identifier: GPL-2.0-or-later
// A data file opened read-only on the host, closed when it goes out of scope.
#pragma once

#include <filesystem>
#include <memory>

#include "console/program_stop.h"
#include "machine/host_files.h"
#include "picture/block_reader.h"

namespace vurnu::picture {

class HostFile final : public BlockReader {
 public:
  // A failure to open stops the program with the matching numbered error at `site`. The open
  // itself never waits (a FIFO waits for its writer in Read()).
  static HostFile OpenForReading(machine::HostFiles& host_files, const std::filesystem::path& path,
                                 console::CallSite site);

  // Waits until the file has bytes (or its end) to give, then reads them. An end request while
  // it waits or reads on ends the program in order (EndProgram).
  ReadOutcome Read(std::span<std::uint8_t> destination) override;
  void Close() { reader_.reset(); }

 private:
  explicit HostFile(std::unique_ptr<machine::HostFileReader> reader) : reader_(std::move(reader)) {}

  std::unique_ptr<machine::HostFileReader> reader_;
};

}  // namespace vurnu::picture
