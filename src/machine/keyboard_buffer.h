// SPDX-License-Identifier: GPL-2.0-or-later
// The PC's type-ahead buffer: up to 15 (character, scan code) pairs, oldest first.
// Not thread-safe on its own: the Machine guards it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace vurnu::machine {

struct BiosKey {
  std::uint8_t character;
  std::uint8_t scan_code;
  friend bool operator==(const BiosKey&, const BiosKey&) = default;
};

class KeyboardBuffer {
 public:
  static constexpr std::size_t kCapacity = 15;

  // False when the buffer is full: the key is dropped (the keyboard beeps).
  bool Push(BiosKey key);
  std::optional<BiosKey> Pop();
  bool empty() const { return count_ == 0; }
  std::size_t size() const { return count_; }
  void Clear() { head_ = count_ = 0; }

 private:
  std::array<BiosKey, kCapacity> keys_{};
  std::size_t head_ = 0;
  std::size_t count_ = 0;
};

}  // namespace vurnu::machine
