// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/audio/clocked_synth.h"

namespace vurnu::frontend {
namespace {

// After this long with nothing sounding the output gives the clock back.
constexpr std::uint64_t kSilentTicksBeforeReturning = machine::PlayerTicksForMilliseconds(1000);

}  // namespace

ClockedSynth::ClockedSynth(machine::PlayerClock& clock, const SynthOptions& options)
    : clock_(clock), synth_(MakeSpeakerModel(options)) {}

void ClockedSynth::TakeClock() {
  synth_->Restart();
  owns_clock_ = true;
  silent_ticks_ = 0;
}

std::size_t ClockedSynth::Render(std::span<float> out, const std::function<bool()>& stop_early) {
  while (owns_clock_ && synth_->ReadyFrames() < out.size() && !(stop_early && stop_early())) {
    const machine::Tick tick = clock_.AdvanceOneTick();
    synth_->Hold(tick.speaker, 1);
    silent_ticks_ = tick.speaker.divisor == 0 ? silent_ticks_ + 1 : 0;
    if (silent_ticks_ >= kSilentTicksBeforeReturning && clock_.ReturnClock()) {
      owns_clock_ = false;
      synth_->Finish();  // what is left to play is the end of the silence
    }
  }
  return synth_->Render(out);
}

}  // namespace vurnu::frontend
