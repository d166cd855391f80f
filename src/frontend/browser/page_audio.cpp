// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/browser/page_audio.h"

namespace vurnu::frontend {

PageAudio::PageAudio(machine::PlayerClock& clock, std::uint32_t sample_rate_hz)
    : synth_(clock, {.sample_rate_hz = sample_rate_hz}) {}

std::size_t PageAudio::Render(std::span<float> out, const std::function<bool()>& game_woken) {
  if (!synth_.owns_clock() && sound_started_) {
    // What the output played meanwhile was silence; the sound starts from here.
    synth_.TakeClock();
    sound_started_ = false;
  }
  return synth_.Render(out, game_woken);
}

}  // namespace vurnu::frontend
