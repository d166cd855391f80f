// SPDX-License-Identifier: GPL-2.0-or-later
// The volume at the audio boundary: the last stage of the device's samples. A change of the
// volume (a key, on another thread) is followed in a short ramp, not in a step, which would
// click.
#pragma once

#include <cstdint>

#include "frontend/audio/output_stage.h"
#include "frontend/volume.h"

namespace vurnu::frontend {

class GainStage final : public OutputStage {
 public:
  // `volume` must outlive the stage.
  GainStage(const Volume& volume, std::uint32_t sample_rate_hz);

  void Process(std::span<float> samples) override;
  void Reset() override;

 private:
  const Volume& volume_;
  const float step_per_frame_;  // the most the gain moves from one frame to the next
  float gain_;
};

}  // namespace vurnu::frontend
