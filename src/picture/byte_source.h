// SPDX-License-Identifier: GPL-2.0-or-later
// The bytes of a text file, one at a time with one byte of look-ahead, as the number reader
// takes them.
#pragma once

#include <cstdint>
#include <optional>

namespace vurnu::picture {

class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // The next byte without taking it; nullopt at the end of the file.
  virtual std::optional<std::uint8_t> Peek() = 0;
  // Takes the byte that Peek() gave.
  virtual void Take() = 0;
};

}  // namespace vurnu::picture
