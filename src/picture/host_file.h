// SPDX-License-Identifier: GPL-2.0-or-later
// A data file opened read-only on the host, closed when it goes out of scope.
#pragma once

#include <filesystem>

#include "console/program_stop.h"
#include "picture/block_reader.h"

namespace vurnu::picture {

class HostFile final : public BlockReader {
 public:
  // A failure to open stops the program with the matching numbered error at `site`.
  static HostFile OpenForReading(const std::filesystem::path& path, console::CallSite site);

  HostFile(HostFile&& other) noexcept;
  HostFile& operator=(HostFile&&) = delete;
  ~HostFile() override;

  ReadOutcome Read(std::span<std::uint8_t> destination) override;
  void Close();

 private:
  explicit HostFile(int descriptor) : descriptor_(descriptor) {}
  int descriptor_;
};

}  // namespace vurnu::picture
