// SPDX-License-Identifier: GPL-2.0-or-later
// The game's sound: music strings played through the background player, single tones, and the
// console bell. All calls come from the game thread.
#pragma once

#include <cstdint>
#include <string_view>

#include "machine/player_clock.h"
#include "sound/music_interpreter.h"
#include "sound/music_state.h"
#include "sound/note_queue.h"
#include "sound/player.h"

namespace vurnu::sound {

class Sound {
 public:
  // Installs the player as the machine's tick listener. The machine keeps pointing at it, so
  // whatever ticks the clock (timer thread, audio device) must be stopped before a Sound goes.
  explicit Sound(machine::PlayerClock& clock);
  Sound(const Sound&) = delete;
  Sound& operator=(const Sound&) = delete;

  // Interprets and queues the whole string; in foreground mode waits until the music is down
  // to its last counted entry. Throws console::ProgramStop on a bad string.
  void PlayMusic(std::string_view music);
  // Counted entries still waiting to begin; the argument is not used.
  std::int16_t QueuedNotes(std::int16_t ignored) const;
  // Queues one tone of frequency_hz for duration_clock_ticks (22 duration units each);
  // duration 0 stops all sound.
  void Tone(std::int16_t frequency_hz, float duration_clock_ticks);
  // The program's closing steps: queue emptied, speaker off.
  void StopPlayer();
  // BEL through console output: waits until no music plays, then sounds about 896 Hz for
  // 0.25 s and waits for it to end.
  void ConsoleBell();

 private:
  // Feeds the interpreter's entries to the player, waiting for room when the queue is full.
  class QueueSink : public EntrySink {
   public:
    explicit QueueSink(Sound& sound) : sound_(sound) {}
    bool TryAdd(const QueueEntry& entry) override;
    void WaitForRoom() override { sound_.WaitForRoom(); }
    bool added_any() const { return added_any_; }

   private:
    Sound& sound_;
    bool added_any_ = false;
  };

  void WaitForRoom();
  // Until the note count and the remaining ticks of the sounding entry are both at most 1.
  void WaitForForegroundEnd();
  void WaitUntilIdle();
  // Waits on the machine until done() holds; ends the run when the machine says so.
  template <typename Done>
  void WaitFor(Done done);

  machine::PlayerClock& clock_;
  Player player_;
  MusicState state_;
};

}  // namespace vurnu::sound
