// SPDX-License-Identifier: GPL-2.0-or-later
#include "signal_analysis.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace vurnu::frontend::testing {

// Measures rendered audio so that tests can compare it with computed values: where sound begins
// and ends, where the wave changes sign, and its frequency, spectrum and level. The functions keep
// no state between calls. Crossings from FindCrossings feed FitEdgeGrid and PlateauLevels; their
// positions are sample indices from the start of the span, so PlateauLevels needs that same span.
std::vector<Segment> FindSegments(std::span<const float> samples, std::size_t min_silence_frames) {
  std::vector<Segment> segments;
  // Starting at the threshold lets the first nonzero sample open a segment wherever it lies. With
  // a threshold of 3, sound at samples 1, 4 and 8 gives [1, 5) and [8, 9): two zeros are bridged,
  // three split.
  std::size_t zeros = min_silence_frames;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (samples[i] == 0.0f) {
      ++zeros;
      continue;
    }
    if (zeros >= min_silence_frames || segments.empty()) {
      segments.push_back({i, i + 1});
    } else {
      segments.back().end = i + 1;
    }
    segments.back().end = i + 1;
    zeros = 0;
  }
  return segments;
}

std::vector<Crossing> FindCrossings(std::span<const float> samples, std::size_t from,
                                    std::size_t to) {
  std::vector<Crossing> crossings;
  for (std::size_t i = from; i + 1 < std::min(to, samples.size()); ++i) {
    const float a = samples[i];
    const float b = samples[i + 1];
    // Both signs must be strict, so a step between exact silence and sound is not a crossing.
    if ((a > 0.0f && b < 0.0f) || (a < 0.0f && b > 0.0f)) {
      // The position is interpolated along a straight line: 0.5 followed by -0.25 crosses at i +
      // 0.67.
      crossings.push_back({static_cast<double>(i) + a / (a - b), a > 0.0f});
    }
  }
  return crossings;
}

// Needs at least one crossing, and `near` well within half of `half_period` of a true edge, or
// rounding may assign crossings to different edges. With a half period of 50 and `near` 100,
// crossings at 152 and 202 both reduce to 102, the origin.
EdgeGrid FitEdgeGrid(const std::vector<Crossing>& crossings, double half_period, double near) {
  const auto index = [&](double at, double origin) {
    return std::round((at - origin) / half_period);
  };
  // Every crossing is an edge a whole number of half periods from the origin.
  double sum = 0.0;
  for (const Crossing& crossing : crossings) {
    sum += crossing.at - index(crossing.at, near) * half_period;
  }
  EdgeGrid grid{.origin = sum / static_cast<double>(crossings.size()), .max_residual = 0.0};
  // The wave falls on odd edges: if the first crossing says otherwise, the high half begins one
  // half period over.
  const bool odd = std::fmod(std::abs(index(crossings.front().at, grid.origin)), 2.0) == 1.0;
  if (odd != crossings.front().falling) {
    // Moving towards `near` keeps the origin within one half period of it: 102 becomes 52 in a
    // grid of 50 near 100.
    grid.origin += grid.origin <= near ? half_period : -half_period;
  }
  for (const Crossing& crossing : crossings) {
    const double edge = index(crossing.at, grid.origin);
    grid.max_residual =
        std::max(grid.max_residual, std::abs(crossing.at - grid.origin - edge * half_period));
    // The parity was settled by the first crossing alone, so a later one going the wrong way shows
    // up here.
    if ((std::fmod(std::abs(edge), 2.0) == 1.0) != crossing.falling) grid.directions_match = false;
  }
  return grid;
}

std::vector<double> PlateauLevels(std::span<const float> samples,
                                  const std::vector<Crossing>& crossings) {
  std::vector<double> levels;
  for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
    // Halfway between crossings the sample is farthest from both edges. Crossings at 10.4 and 21.0
    // read sample 16.
    const auto middle =
        static_cast<std::size_t>(std::lround((crossings[i].at + crossings[i + 1].at) / 2.0));
    levels.push_back(std::abs(samples[middle]));
  }
  return levels;
}

double EstimateFrequencyHz(std::span<const float> samples, std::uint32_t sample_rate_hz) {
  double first = -1.0;
  double last = -1.0;
  std::size_t crossings = 0;
  for (std::size_t i = 1; i < samples.size(); ++i) {
    const float a = samples[i - 1];
    const float b = samples[i];
    // Accepting zero on the right only counts a sample exactly at zero once.
    if (a < 0.0f && b >= 0.0f) {
      const double at = static_cast<double>(i - 1) + a / (a - b);
      if (crossings == 0) first = at;
      last = at;
      ++crossings;
    }
  }
  if (crossings < 2) return 0.0;
  // N rising crossings span N - 1 periods: five from 100 to 500 at 48,000 Hz give 4 / 400 * 48,000
  // = 480 Hz.
  return static_cast<double>(crossings - 1) / (last - first) * sample_rate_hz;
}

namespace {

// Transforms in place without scaling; the size must be a power of two, which the caller's
// trimming ensures.
void Fft(std::vector<std::complex<double>>& data) {
  const std::size_t n = data.size();
  // Bit-reversal order: j is i with its bits mirrored, so for n = 8 index 1 swaps with 4 and 3
  // with 6. The i < j test stops a pair being swapped back.
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(data[i], data[j]);
  }
  for (std::size_t length = 2; length <= n; length <<= 1) {
    const std::complex<double> root =
        std::polar(1.0, -2.0 * std::numbers::pi / static_cast<double>(length));
    for (std::size_t i = 0; i < n; i += length) {
      std::complex<double> w = 1.0;
      for (std::size_t k = 0; k < length / 2; ++k) {
        const std::complex<double> u = data[i + k];
        const std::complex<double> v = data[i + k + length / 2] * w;
        data[i + k] = u + v;
        data[i + k + length / 2] = u - v;
        w *= root;
      }
    }
  }
}

}  // namespace

double EnergyFractionBelow(std::span<const float> samples, std::uint32_t sample_rate_hz,
                           double hz) {
  // Uses the largest power of two that fits and ignores the samples after it: 48,000 samples give
  // 32,768.
  std::size_t n = 1;
  while (n * 2 <= samples.size()) n *= 2;
  std::vector<std::complex<double>> data(n);
  for (std::size_t i = 0; i < n; ++i) {
    // Blackman-Harris: its leakage stays far below what aliasing would put there.
    const double x = 2.0 * std::numbers::pi * static_cast<double>(i) / static_cast<double>(n);
    const double window =
        0.35875 - 0.48829 * std::cos(x) + 0.14128 * std::cos(2 * x) - 0.01168 * std::cos(3 * x);
    data[i] = samples[i] * window;
  }
  Fft(data);
  double below = 0.0;
  double total = 0.0;
  // Bin 0, the constant offset, is left out of both sums; bins above n / 2 only mirror these for
  // real input.
  for (std::size_t bin = 1; bin <= n / 2; ++bin) {
    const double power = std::norm(data[bin]);
    total += power;
    if (static_cast<double>(bin) * sample_rate_hz / static_cast<double>(n) < hz) below += power;
  }
  return total > 0.0 ? below / total : 0.0;
}

double Rms(std::span<const float> samples) {
  double sum = 0.0;
  for (float s : samples) sum += double{s} * s;
  return samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(samples.size()));
}

}  // namespace vurnu::frontend::testing
