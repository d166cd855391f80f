// SPDX-License-Identifier: GPL-2.0-or-later
// Measurements on rendered audio, for the tests: where the tones are, their pitch, their
// spectrum.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace vurnu::frontend::audio::testing {

// A run of sound between exact silences: frames [begin, end).
struct Segment {
  std::size_t begin;
  std::size_t end;
  std::size_t length() const { return end - begin; }
};

// Runs of non-zero samples separated by at least `min_silence_frames` zero samples.
std::vector<Segment> FindSegments(std::span<const float> samples,
                                  std::size_t min_silence_frames = 4);

// Pitch from the upward zero crossings (interpolated between samples).
double EstimateFrequencyHz(std::span<const float> samples, std::uint32_t sample_rate_hz);

// Share of the signal's energy below `hz`, from a windowed power spectrum of the first
// power-of-two frames of `samples`.
double EnergyFractionBelow(std::span<const float> samples, std::uint32_t sample_rate_hz, double hz);

double Rms(std::span<const float> samples);

}  // namespace vurnu::frontend::audio::testing
