// SPDX-License-Identifier: GPL-2.0-or-later
// A small loudspeaker's response: little below a few hundred hertz, a soft roll-off in the
// treble. Two second-order sections (high-pass, then low-pass), run sample by sample.
#pragma once

#include <cstdint>
#include <span>

namespace vurnu::frontend::audio {

class SpeakerFilter {
 public:
  static constexpr double kLowCornerHz = 300.0;
  static constexpr double kHighCornerHz = 5'000.0;

  explicit SpeakerFilter(std::uint32_t sample_rate_hz);
  void Process(std::span<float> samples);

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
  };
  Section high_pass_;
  Section low_pass_;
};

}  // namespace vurnu::frontend::audio
