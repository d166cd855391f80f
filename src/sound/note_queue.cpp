// SPDX-License-Identifier: GPL-2.0-or-later
#include "sound/note_queue.h"

#include <algorithm>

namespace vurnu::sound {

std::uint16_t TicksForUnits(std::uint32_t units) {
  return static_cast<std::uint16_t>(std::min(units + units / 2, kMaxEntryTicks));
}

void NoteQueue::Push(const QueueEntry& entry) {
  const std::uint32_t tail = tail_.load();
  slots_[tail % kQueueCapacity] = entry;
  tail_.store(tail + 1);  // publishes the slot to the player
}

std::optional<QueueEntry> NoteQueue::Pop() {
  const std::uint32_t head = head_.load();
  if (head == tail_.load()) return std::nullopt;
  const QueueEntry entry = slots_[head % kQueueCapacity];
  head_.store(head + 1);  // frees the slot for the game thread
  return entry;
}

}  // namespace vurnu::sound
