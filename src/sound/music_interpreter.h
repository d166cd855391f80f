// SPDX-License-Identifier: GPL-2.0-or-later
// The music-string language: notes, rests, pauses, tempo, octave, length and mode commands,
// turned into queue entries.
#pragma once

#include <string_view>

#include "sound/music_state.h"
#include "sound/note_queue.h"

namespace vurnu::sound {

// Where the interpreter's entries go.
class EntrySink {
 public:
  virtual ~EntrySink() = default;
  // False when the queue is full; the entry was not added.
  virtual bool TryAdd(const QueueEntry& entry) = 0;
  // Blocks until the queue has room again.
  virtual void WaitForRoom() = 0;
};

// Interprets the whole string from the left, changing `state` and adding entries as it goes.
// Stops the program (throws console::ProgramStop) at the first bad command; what came before
// it keeps its effect.
void InterpretMusic(std::string_view music, MusicState& state, EntrySink& sink);

}  // namespace vurnu::sound
