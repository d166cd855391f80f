// SPDX-License-Identifier: GPL-2.0-or-later
// The background player: takes the queue's entries one after another, one player tick at a
// time, and sets the speaker. Runs on whichever thread owns the clock; everything it shares
// with the game thread is atomic.
#pragma once

#include <atomic>
#include <cstdint>

#include "machine/player_clock.h"
#include "sound/note_queue.h"

namespace vurnu::sound {

class Player : public machine::TickListener {
 public:
  explicit Player(machine::PlayerClock& clock) : clock_(clock) {}

  // ---- Game thread.
  // Adds the entry and, for a counted one, raises the note count; false when the queue is full.
  bool TryAdd(const QueueEntry& entry);
  bool queue_full() const { return queue_.full(); }
  void StartUnlessRunning();
  // Holds the player off while the queue is emptied, the counts cleared and the speaker
  // switched off.
  void Stop();

  // ---- Either thread.
  // Counted entries in the queue that have not yet begun.
  std::uint16_t note_count() const { return note_count_.load(); }
  // Player ticks left of the entry now sounding; 0 when nothing sounds.
  std::uint32_t remaining_ticks() const { return remaining_ticks_.load(); }

  // ---- The clock's owner.
  void OnPlayerTick() override;
  bool IsRunning() const override { return running_.load(); }

 private:
  void Advance();
  void StopAtQueueEnd();

  machine::PlayerClock& clock_;
  NoteQueue queue_;
  std::atomic<std::uint16_t> note_count_{0};
  std::atomic<std::uint32_t> remaining_ticks_{0};
  std::atomic<bool> running_{false};
  // A stop from the game thread raises hold_ and waits for in_tick_ to fall; a tick that
  // begins while hold_ is up does nothing.
  std::atomic<bool> hold_{false};
  std::atomic<bool> in_tick_{false};
};

}  // namespace vurnu::sound
