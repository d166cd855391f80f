// SPDX-License-Identifier: GPL-2.0-or-later
// The 38-entry ring between the game thread (the one producer) and the player (the one
// consumer). Lock-free; allocated once with its owner, never while music plays.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace vurnu::sound {

inline constexpr std::size_t kQueueCapacity = 38;
inline constexpr std::uint32_t kMaxEntryTicks = 65'535;

struct QueueEntry {
  bool counted;  // a sounding part, pause, rest or tone; clear for an articulation gap
  std::uint16_t ticks;
  std::uint16_t pitch_hz;  // 0: silence
  friend bool operator==(const QueueEntry&, const QueueEntry&) = default;
};

// An entry of `units` duration units lasts one and a half times as many player ticks.
std::uint16_t TicksForUnits(std::uint32_t units);

class NoteQueue {
 public:
  // ---- Producer side (game thread).
  bool full() const { return size() >= kQueueCapacity; }
  // The caller has checked that the queue is not full.
  void Push(const QueueEntry& entry);
  // Only while the consumer is held off.
  void DropAll() { head_.store(tail_.load()); }

  // ---- Consumer side (the player's tick).
  std::optional<QueueEntry> Pop();

  // ---- Either side.
  std::size_t size() const { return tail_.load() - head_.load(); }
  bool empty() const { return size() == 0; }

 private:
  std::array<QueueEntry, kQueueCapacity> slots_{};
  // Running counts of entries pushed and taken; the slot is the count modulo the capacity.
  // Sequentially consistent: the player's "queue empty, stopping" and the game's "player
  // idle, starting" must not both miss each other.
  std::atomic<std::uint32_t> head_{0};
  std::atomic<std::uint32_t> tail_{0};
};

}  // namespace vurnu::sound
