// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/audio/band_limited_step.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace vurnu::frontend {
namespace {

// Zeroth-order modified Bessel function, for the Kaiser window.
double BesselI0(double x) {
  double sum = 1.0;
  double term = 1.0;
  for (int k = 1; k < 50; ++k) {
    term *= (x / (2.0 * k)) * (x / (2.0 * k));
    sum += term;
  }
  return sum;
}

}  // namespace

BandLimitedStep::BandLimitedStep(double cutoff_ratio) {
  // The impulse: a sinc at the cutoff under a Kaiser window (beta 9: about 90 dB of stopband,
  // so what folds back below the cutoff is inaudible). Its running integral is the step.
  constexpr int kStepsPerFrame = kPhases * 16;
  constexpr int kSteps = 2 * kHalfWidthFrames * kStepsPerFrame;
  constexpr double kBeta = 9.0;
  const double window_norm = BesselI0(kBeta);
  std::vector<double> integral(kSteps + 1, 0.0);
  auto impulse = [&](double x) {
    const double r = x / kHalfWidthFrames;
    const double window = BesselI0(kBeta * std::sqrt(std::max(0.0, 1.0 - r * r))) / window_norm;
    const double arg = 2.0 * cutoff_ratio * x;
    const double sinc =
        arg == 0.0 ? 1.0 : std::sin(std::numbers::pi * arg) / (std::numbers::pi * arg);
    return window * sinc;
  };
  const double dx = 1.0 / kStepsPerFrame;
  double previous = impulse(-kHalfWidthFrames);
  for (int i = 1; i <= kSteps; ++i) {
    const double current = impulse(-kHalfWidthFrames + i * dx);
    integral[static_cast<std::size_t>(i)] =
        integral[static_cast<std::size_t>(i) - 1] + 0.5 * (previous + current) * dx;
    previous = current;
  }
  const double total = integral.back();
  // Band-limited step at x (in frames from the edge), x in [-kHalfWidthFrames, kHalfWidthFrames].
  auto step = [&](double x) {
    const double index = (x + kHalfWidthFrames) * kStepsPerFrame;
    const auto low = static_cast<std::size_t>(std::clamp(index, 0.0, double{kSteps}));
    const std::size_t high = std::min<std::size_t>(low + 1, kSteps);
    const double blend = index - static_cast<double>(low);
    return (integral[low] + blend * (integral[high] - integral[low])) / total;
  };
  for (int phase = 0; phase <= kPhases; ++phase) {
    const double fraction = static_cast<double>(phase) / kPhases;
    for (int tap = 0; tap < kTaps; ++tap) {
      // Tap t is sample base + m with m = t - kHalfWidthFrames + 1; the edge is at base + fraction.
      const int m = tap - kHalfWidthFrames + 1;
      const double naive = m >= 1 ? 1.0 : 0.0;
      table_[static_cast<std::size_t>(phase)][static_cast<std::size_t>(tap)] =
          static_cast<float>(step(m - fraction) - naive);
    }
  }
}

}  // namespace vurnu::frontend
