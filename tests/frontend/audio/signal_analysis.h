// SPDX-License-Identifier: GPL-2.0-or-later
// Measurements on rendered audio, for the tests: where the tones are, where their edges lie,
// their pitch, their spectrum.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vurnu::frontend::testing {

// A run of sound between exact silences: frames [begin, end).
struct Segment {
  std::size_t begin;
  std::size_t end;
  std::size_t length() const { return end - begin; }
};

// Runs of non-zero samples separated by at least `min_silence_frames` zero samples.
std::vector<Segment> FindSegments(std::span<const float> samples,
                                  std::size_t min_silence_frames = 4);

// Where a square wave's band-limited edge crosses zero: between two samples of opposite sign,
// at the straight line's crossing (a fraction of a sample off at most; the error averages out
// over many edges).
struct Crossing {
  double at;  // in frames
  bool falling;
};

// The zero crossings between frames [from, to).
std::vector<Crossing> FindCrossings(std::span<const float> samples, std::size_t from,
                                    std::size_t to);

// A regular wave's edges: one every `half_period` frames, the wave high for the half period
// after `origin` and low for the next.
struct EdgeGrid {
  double origin;                 // in frames
  double max_residual;           // the farthest any crossing lies from its edge, in frames
  bool directions_match = true;  // each crossing falls or rises as its edge should
};

// The grid of `half_period` that fits `crossings` best (least squares), taking for its origin
// the start of a high half nearest `near`. The crossings must not be empty.
EdgeGrid FitEdgeGrid(const std::vector<Crossing>& crossings, double half_period, double near);

// The magnitude of the wave halfway between each two neighbouring crossings.
std::vector<double> PlateauLevels(std::span<const float> samples,
                                  const std::vector<Crossing>& crossings);

// Pitch from the upward zero crossings (interpolated between samples).
double EstimateFrequencyHz(std::span<const float> samples, std::uint32_t sample_rate_hz);

// Share of the signal's energy below `hz`, from a windowed power spectrum of the first
// power-of-two frames of `samples`.
double EnergyFractionBelow(std::span<const float> samples, std::uint32_t sample_rate_hz, double hz);

double Rms(std::span<const float> samples);

}  // namespace vurnu::frontend::testing
