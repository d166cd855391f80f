// SPDX-License-Identifier: GPL-2.0-or-later
// Where player ticks fall on an output sample grid. A tick is 2,048 / 1,193,180 s, not a whole
// number of samples, so the fraction is carried exactly in integers: no drift over a long run.
#pragma once

#include <cstdint>

#include "machine/player_ticks.h"

namespace vurnu::frontend {

// The rate of the synth, the audio device and the WAV file unless they are told another.
inline constexpr std::uint32_t kDefaultSampleRateHz = 48'000;

// Output frames from the start of the run to the end of the given number of player ticks:
// floor(ticks * sample_rate * 2,048 / 1,193,180).
constexpr std::uint64_t FramesAfterTicks(std::uint64_t ticks, std::uint32_t sample_rate_hz) {
  return ticks * sample_rate_hz * machine::kTimerPeriodsPerPlayerTick / machine::kTimerInputHz;
}

}  // namespace vurnu::frontend
