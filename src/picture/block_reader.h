// SPDX-License-Identifier: GPL-2.0-or-later
// A file read in requests straight into the caller's memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vurnu::picture {

struct ReadOutcome {
  std::size_t bytes = 0;  // 0 with no error: the end of the file
  int host_error = 0;     // errno of a failed read; then `bytes` is 0
};

class BlockReader {
 public:
  virtual ~BlockReader() = default;
  // Reads up to destination.size() bytes into destination; may give fewer before the end.
  virtual ReadOutcome Read(std::span<std::uint8_t> destination) = 0;
};

}  // namespace vurnu::picture
