// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/audio/gain_stage.h"

#include <algorithm>

namespace vurnu::frontend {
namespace {
// From silence to full volume, or back, in this long.
constexpr float kRampSeconds = 0.02f;
}  // namespace

GainStage::GainStage(const Volume& volume, std::uint32_t sample_rate_hz)
    : volume_(volume),
      step_per_frame_(1.0f / (kRampSeconds * static_cast<float>(sample_rate_hz))),
      gain_(volume.gain()) {}

void GainStage::Process(std::span<float> samples) {
  const float target = volume_.gain();
  if (gain_ == target && gain_ == 1.0f) return;  // full volume: the samples as they are
  for (float& sample : samples) {
    gain_ += std::clamp(target - gain_, -step_per_frame_, step_per_frame_);
    sample *= gain_;
  }
}

void GainStage::Reset() {
  gain_ = volume_.gain();
}

}  // namespace vurnu::frontend
