// SPDX-License-Identifier: GPL-2.0-or-later
// Expected tone segments of a run, and helpers shared by the run tests.
#pragma once

#include <cstdint>
#include <vector>

#include "frontend/audio/tick_frames.h"
#include "intro_tune.h"
#include "signal_analysis.h"

namespace vurnu::frontend::audio::testing {

// Where each note of `notes` sounds in the output, when the first note begins on player tick
// `first_tick`: a tick's frames carry the speaker as that tick left it.
inline std::vector<Segment> ExpectedSegments(const std::vector<TuneNote>& notes,
                                             std::uint64_t first_tick,
                                             std::uint32_t sample_rate_hz = 48'000) {
  std::vector<Segment> segments;
  std::uint64_t tick = first_tick;
  for (const TuneNote& note : notes) {
    segments.push_back(
        {static_cast<std::size_t>(FramesAfterTicks(tick - 1, sample_rate_hz)),
         static_cast<std::size_t>(FramesAfterTicks(tick - 1 + note.sound_ticks, sample_rate_hz))});
    tick += note.sound_ticks + note.silent_ticks_after;
  }
  return segments;
}

}  // namespace vurnu::frontend::audio::testing
