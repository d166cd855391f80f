// SPDX-License-Identifier: GPL-2.0-or-later
// The page's sound: its audio output asks for samples a few milliseconds ahead, and each time
// the clock is advanced as far as they need and the speaker rendered by the same synth as an
// audio device's. So the page's audio owns the player clock while sound plays, as an audio
// device does; after a second in which nothing sounded it gives the clock back, and the page
// may suspend its audio output until sound starts again.
//
// The game has no thread of its own in the page: a tick that wakes it (a foreground tune has
// reached its end, the queue has room) stops the rendering, so the game runs before the clock
// goes on, as it would beside the audio thread elsewhere.
#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "frontend/audio/clocked_synth.h"
#include "machine/player_clock.h"

namespace vurnu::frontend {

class PageAudio {
 public:
  PageAudio(machine::PlayerClock& clock, std::uint32_t sample_rate_hz);

  // Sound began: the next Render() takes the clock again, if it gave it back.
  void OnSoundStarted() {
    if (!synth_.owns_clock()) sound_started_ = true;
  }
  // Renders up to out.size() frames into `out`, advancing the clock for them while it owns it,
  // and stops early once `game_woken()` holds after a tick. Returns the frames written; the
  // rest of `out` is the page's to fill with silence.
  std::size_t Render(std::span<float> out, const std::function<bool()>& game_woken);
  // Nothing sounds and nothing will until sound starts again: the page may suspend its audio.
  bool idle() const { return !synth_.owns_clock() && !sound_started_ && synth_.ReadyFrames() == 0; }

 private:
  ClockedSynth synth_;
  bool sound_started_ = false;
};

}  // namespace vurnu::frontend
