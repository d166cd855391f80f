// SPDX-License-Identifier: GPL-2.0-or-later
// A text file read through a 512-byte buffer, the way the game reads its palette file.
#pragma once

#include <array>

#include "console/program_stop.h"
#include "picture/block_reader.h"
#include "picture/byte_source.h"

namespace vurnu::picture {

inline constexpr std::size_t kTextFileBufferBytes = 512;

class BufferedByteSource final : public ByteSource {
 public:
  // A failed read stops the program at `read_site` (error 75, or 70 for a lock conflict).
  BufferedByteSource(BlockReader& file, console::CallSite read_site)
      : file_(file), read_site_(read_site) {}

  std::optional<std::uint8_t> Peek() override;
  void Take() override;

 private:
  BlockReader& file_;
  console::CallSite read_site_;
  std::array<std::uint8_t, kTextFileBufferBytes> buffer_{};
  std::size_t filled_ = 0;
  std::size_t position_ = 0;
  bool at_end_ = false;
};

}  // namespace vurnu::picture
