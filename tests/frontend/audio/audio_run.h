// SPDX-License-Identifier: GPL-2.0-or-later
// Expected tone segments of a run, and helpers shared by the run tests.
#pragma once

#include <cstdint>
#include <vector>

#include "frontend/audio/tick_frames.h"
#include "intro_tune.h"
#include "signal_analysis.h"

namespace vurnu::frontend::testing {

// What the speaker does on player tick `tick` (from 1) sounds from the tick's exact beginning,
// which lies between two frames: the first frame after it is the first to sound a note.
inline std::size_t FirstFrameOfTick(std::uint64_t tick, std::uint32_t sample_rate_hz = 48'000) {
  return static_cast<std::size_t>(FramesAfterTicks(tick - 1, sample_rate_hz)) + 1;
}

// The frame after the last one before player tick `tick` begins: where a note that ends there
// has fallen silent.
inline std::size_t EndFrameBeforeTick(std::uint64_t tick, std::uint32_t sample_rate_hz = 48'000) {
  const std::uint64_t scaled = (tick - 1) * machine::kTimerPeriodsPerPlayerTick * sample_rate_hz;
  return static_cast<std::size_t>((scaled + machine::kTimerInputHz - 1) / machine::kTimerInputHz);
}

// Where each note of `notes` sounds in the output, when the first note begins on player tick
// `first_tick`.
inline std::vector<Segment> ExpectedSegments(const std::vector<TuneNote>& notes,
                                             std::uint64_t first_tick,
                                             std::uint32_t sample_rate_hz = 48'000) {
  std::vector<Segment> segments;
  std::uint64_t tick = first_tick;
  for (const TuneNote& note : notes) {
    segments.push_back({FirstFrameOfTick(tick, sample_rate_hz),
                        EndFrameBeforeTick(tick + note.sound_ticks, sample_rate_hz)});
    tick += note.sound_ticks + note.silent_ticks_after;
  }
  return segments;
}

}  // namespace vurnu::frontend::testing
