// SPDX-License-Identifier: GPL-2.0-or-later
#include "sound/player.h"

#include <thread>

#include "sound/pitch.h"

namespace vurnu::sound {

bool Player::TryAdd(const QueueEntry& entry) {
  if (queue_.full()) return false;
  // Counted before it is published, so the player can never take an entry it has not counted.
  if (entry.counted) ++note_count_;
  queue_.Push(entry);
  return true;
}

void Player::StartUnlessRunning() {
  if (running_.load()) return;
  running_.store(true);
  clock_.NotifyPlayerStarted();
}

void Player::Stop() {
  hold_.store(true);
  // A tick in progress does a constant, tiny amount of work; wait it out.
  while (in_tick_.load()) std::this_thread::yield();
  queue_.DropAll();
  note_count_.store(0);
  remaining_ticks_.store(0);
  running_.store(false);
  clock_.speaker().Off();
  hold_.store(false);
}

void Player::OnPlayerTick() {
  in_tick_.store(true);
  if (!hold_.load() && running_.load()) Advance();
  in_tick_.store(false);
}

void Player::Advance() {
  std::uint32_t remaining = remaining_ticks_.load();
  if (remaining > 0) {
    --remaining;
    if (remaining > 0) {
      remaining_ticks_.store(remaining);
      return;
    }
  }
  const std::optional<QueueEntry> entry = queue_.Pop();
  if (!entry) {
    StopAtQueueEnd();
    return;
  }
  // Remaining ticks before the note count: a waiter that reads the count first and the ticks
  // second never sees the next entry's count with the last tick of the entry before it.
  remaining_ticks_.store(entry->ticks);
  if (entry->counted) --note_count_;
  clock_.speaker().SoundDivisor(entry->pitch_hz == 0 ? machine::kSilentDivisor
                                                     : DivisorForPitchHz(entry->pitch_hz));
}

void Player::StopAtQueueEnd() {
  remaining_ticks_.store(0);
  clock_.speaker().Off();
  running_.store(false);
  // The game thread may have added an entry after the queue was found empty and seen the
  // player still running: run on for it rather than leave it stranded.
  if (!queue_.empty()) running_.store(true);
}

}  // namespace vurnu::sound
