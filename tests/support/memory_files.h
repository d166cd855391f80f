// SPDX-License-Identifier: GPL-2.0-or-later
// Files held in memory, for the picture tests and the fuzzers: read in requests as the image
// loader reads a file, or byte by byte as the number reader does.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>

#include "picture/block_reader.h"
#include "picture/byte_source.h"

namespace vurnu::picture {

// Bytes in memory, handed out at most `chunk_bytes` per request to mimic a host that splits
// reads; `failure_errno`, when not 0, makes every read after the data fail with it.
class MemoryBlockReader final : public BlockReader {
 public:
  explicit MemoryBlockReader(std::span<const std::uint8_t> data, std::size_t chunk_bytes = 65536,
                             int failure_errno = 0)
      : data_(data),
        chunk_bytes_(std::max<std::size_t>(chunk_bytes, 1)),
        failure_errno_(failure_errno) {}

  ReadOutcome Read(std::span<std::uint8_t> destination) override {
    if (destination.empty()) return {};
    const std::size_t left = data_.size() - position_;
    if (left == 0 && failure_errno_ != 0) return {0, failure_errno_};
    const std::size_t count = std::min({destination.size(), left, chunk_bytes_});
    if (count > 0) std::memcpy(destination.data(), data_.data() + position_, count);
    position_ += count;
    return {count, 0};
  }

  std::size_t bytes_taken() const { return position_; }

 private:
  std::span<const std::uint8_t> data_;
  std::size_t chunk_bytes_;
  int failure_errno_;
  std::size_t position_ = 0;
};

// A file held in memory.
class MemoryByteSource final : public ByteSource {
 public:
  explicit MemoryByteSource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::optional<std::uint8_t> Peek() override {
    if (position_ == bytes_.size()) return std::nullopt;
    return bytes_[position_];
  }
  void Take() override {
    if (position_ < bytes_.size()) ++position_;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
};

}  // namespace vurnu::picture
