// SPDX-License-Identifier: GPL-2.0-or-later
// Renders a script of speaker states through the speaker model the options ask for, for the
// tests.
#pragma once

#include <cstdint>
#include <vector>

#include "frontend/audio/speaker_model.h"

namespace vurnu::frontend::testing {

struct HeldState {
  std::uint16_t divisor;
  std::uint64_t ticks;
};

// Each entry is a new speaker setting (so a repeated divisor restarts), held for its player
// ticks.
// Renders after every entry when `render_as_it_goes`, else all at the end; either way the
// whole input comes out.
inline std::vector<float> RenderScript(const std::vector<HeldState>& script,
                                       SynthOptions options = {}, bool render_as_it_goes = true) {
  const auto model = MakeSpeakerModel(options);
  SpeakerModel& synth = *model;
  std::vector<float> out;
  std::vector<float> block(4096);
  auto drain = [&] {
    while (std::size_t n = synth.Render(block))
      out.insert(out.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(n));
  };
  std::uint32_t change = 0;
  for (const HeldState& held : script) {
    synth.Hold({held.divisor, ++change}, held.ticks);
    if (render_as_it_goes) drain();
  }
  synth.Finish();
  drain();
  return out;
}

}  // namespace vurnu::frontend::testing
