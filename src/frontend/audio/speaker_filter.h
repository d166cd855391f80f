// SPDX-License-Identifier: GPL-2.0-or-later
// A small loudspeaker's response: little below a few hundred hertz, a soft roll-off in the
// treble. Two second-order sections (high-pass, then low-pass), run sample by sample: a stage
// after any speaker model.
#pragma once

#include <cstdint>
#include <span>

#include "frontend/audio/output_stage.h"

namespace vurnu::frontend {

class SpeakerFilter final : public OutputStage {
 public:
  static constexpr double kLowCornerHz = 300.0;
  static constexpr double kHighCornerHz = 5'000.0;

  explicit SpeakerFilter(std::uint32_t sample_rate_hz);
  void Process(std::span<float> samples) override;
  void Reset() override;

 private:
  struct Section {
    double b0, b1, b2, a1, a2;
    double z1 = 0.0, z2 = 0.0;
    double Run(double x) {
      const double y = b0 * x + z1;
      z1 = b1 * x - a1 * y + z2;
      z2 = b2 * x - a2 * y;
      return y;
    }
    void Reset() { z1 = z2 = 0.0; }
  };
  Section high_pass_;
  Section low_pass_;
};

}  // namespace vurnu::frontend
