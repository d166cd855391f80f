// SPDX-License-Identifier: GPL-2.0-or-later
// The correction that turns an instantaneous step into a band-limited one (a BLEP residual):
// a windowed-sinc step minus the naive step, tabulated over the fractional position of the edge.
#pragma once

#include <array>
#include <cstddef>

namespace vurnu::frontend {

class BandLimitedStep {
 public:
  // Samples on each side of an edge that its correction touches.
  static constexpr int kHalfWidthFrames = 16;
  static constexpr int kTaps = 2 * kHalfWidthFrames;
  // Fractional edge positions tabulated per sample; positions between them are interpolated.
  static constexpr int kPhases = 64;

  // `cutoff_ratio` is the step's bandwidth as a fraction of the sample rate (below one half).
  explicit BandLimitedStep(double cutoff_ratio = 0.4);

  // Adds `height` times the correction of an edge at sample (base + fraction), fraction in
  // [0, 1), to out[0 .. kTaps), where out[0] is sample base - kHalfWidthFrames + 1. The naive
  // step it corrects switches at sample base + 1.
  void AddCorrection(float* out, double fraction, float height) const {
    const double position = fraction * kPhases;
    const int phase = static_cast<int>(position);
    const float blend = static_cast<float>(position - phase);
    const float* low = table_[static_cast<std::size_t>(phase)].data();
    const float* high = table_[static_cast<std::size_t>(phase) + 1].data();
    for (int tap = 0; tap < kTaps; ++tap) {
      out[tap] += height * (low[tap] + blend * (high[tap] - low[tap]));
    }
  }

 private:
  std::array<std::array<float, kTaps>, kPhases + 1> table_{};
};

}  // namespace vurnu::frontend
