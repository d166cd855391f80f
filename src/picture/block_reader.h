// SPDX-License-Identifier: GPL-2.0-or-later
// A file read in requests straight into the caller's memory: the host file, or bytes in memory
// for tests and fuzzing.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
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

}  // namespace vurnu::picture
