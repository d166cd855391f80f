// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/browser/page_audio.h"

namespace vurnu::frontend {
namespace {

// After this long with nothing sounding the page's audio gives the clock back.
const std::uint64_t kSilentTicksBeforeIdle = machine::PlayerTicksForMilliseconds(1000);

}  // namespace

PageAudio::PageAudio(machine::Machine& machine, std::uint32_t sample_rate_hz)
    : machine_(machine), synth_({.sample_rate_hz = sample_rate_hz}) {}

std::size_t PageAudio::Render(std::span<float> out, const std::function<bool()>& game_woken) {
  if (!owns_clock_ && sound_started_) {
    // What the output played meanwhile was silence; the sound starts from here.
    synth_.Restart();
    owns_clock_ = true;
    sound_started_ = false;
    silent_ticks_ = 0;
  }
  while (owns_clock_ && synth_.ReadyFrames() < out.size() && !game_woken()) {
    const machine::Tick tick = machine_.AdvanceOneTick();
    synth_.Hold(tick.speaker, 1);
    silent_ticks_ = tick.speaker.divisor == 0 ? silent_ticks_ + 1 : 0;
    if (silent_ticks_ >= kSilentTicksBeforeIdle && machine_.ReturnClock()) {
      owns_clock_ = false;
      synth_.Finish();  // what is left to play is the end of the silence
    }
  }
  return synth_.Render(out);
}

}  // namespace vurnu::frontend
