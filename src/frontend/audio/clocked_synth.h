// SPDX-License-Identifier: GPL-2.0-or-later
// The synth of an audio output that owns the player clock while sound plays (an SDL device, the
// page's audio output): for the frames it is asked for it advances the machine tick by tick and
// holds each tick's speaker in the synth, so the ticks come as fast as the sound is heard
// (fractional samples per tick carried exactly: no drift). Once nothing has sounded for a
// second it gives the clock back (PlayerClock::ReturnClock) and only renders what is left.
//
// On the output's thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "frontend/audio/speaker_model.h"
#include "machine/player_clock.h"

namespace vurnu::frontend {

class ClockedSynth {
 public:
  ClockedSynth(machine::PlayerClock& clock, const SynthOptions& options);

  // From the next tick on the output owns the clock, on a new timeline from silence.
  void TakeClock();
  bool owns_clock() const { return owns_clock_; }

  // Renders up to out.size() frames into `out`, first advancing the clock (while the output
  // owns it) until the synth has them or `stop_early()` holds after a tick; returns the frames
  // written.
  std::size_t Render(std::span<float> out, const std::function<bool()>& stop_early = {});
  // Frames Render() could write without advancing the clock.
  std::uint64_t ReadyFrames() const { return synth_->ReadyFrames(); }

 private:
  machine::PlayerClock& clock_;
  std::unique_ptr<SpeakerModel> synth_;
  bool owns_clock_ = false;
  std::uint64_t silent_ticks_ = 0;  // in a row, up to the last one
};

}  // namespace vurnu::frontend
