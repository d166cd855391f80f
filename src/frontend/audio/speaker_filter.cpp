// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/audio/speaker_filter.h"

#include <cmath>
#include <numbers>

namespace vurnu::frontend {
namespace {

// Second-order Butterworth sections from the bilinear transform (the audio-EQ cookbook forms).
struct Coefficients {
  // Already divided by a0, which is why Section::Run has no a0 term.
  double b0, b1, b2, a1, a2;
};

Coefficients Design(double corner_hz, std::uint32_t sample_rate_hz, bool high_pass) {
  // The corner as radians per sample: 300 Hz at 48000 Hz gives about 0.0393.
  const double w0 = 2.0 * std::numbers::pi * corner_hz / sample_rate_hz;
  constexpr double kButterworthQ = 1.0 / std::numbers::sqrt2;
  const double alpha = std::sin(w0) / (2.0 * kButterworthQ);
  const double cos_w0 = std::cos(w0);
  const double a0 = 1.0 + alpha;
  const double b1 = high_pass ? -(1.0 + cos_w0) : (1.0 - cos_w0);
  const double b0 = high_pass ? (1.0 + cos_w0) / 2.0 : (1.0 - cos_w0) / 2.0;
  // b2 equals b0 in both responses. For the high-pass b0 + b1 + b2 is zero, so a constant level
  // dies away.
  return {b0 / a0, b1 / a0, b0 / a0, -2.0 * cos_w0 / a0, (1.0 - alpha) / a0};
}

}  // namespace

SpeakerFilter::SpeakerFilter(std::uint32_t sample_rate_hz) {
  const Coefficients hp = Design(kLowCornerHz, sample_rate_hz, true);
  const Coefficients lp = Design(kHighCornerHz, sample_rate_hz, false);
  // z1 and z2 are left to their zero defaults, so filtering starts from silence.
  high_pass_ = {hp.b0, hp.b1, hp.b2, hp.a1, hp.a2};
  low_pass_ = {lp.b0, lp.b1, lp.b2, lp.a1, lp.a2};
}

void SpeakerFilter::Reset() {
  high_pass_.Reset();
  low_pass_.Reset();
}

// Works in place and keeps the sections' state between calls, so consecutive blocks must arrive in
// order.
void SpeakerFilter::Process(std::span<float> samples) {
  for (float& sample : samples) {
    sample = static_cast<float>(low_pass_.Run(high_pass_.Run(sample)));
  }
}

}  // namespace vurnu::frontend
