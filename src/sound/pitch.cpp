// SPDX-License-Identifier: GPL-2.0-or-later
#include "sound/pitch.h"

#include <array>

#include "machine/speaker.h"

namespace vurnu::sound {
namespace {

// Octave 6, rounded to whole hertz; lower octaves halve it.
constexpr std::array<std::uint32_t, kSemitonesPerOctave> kTopOctaveHz = {
    4186, 4435, 4699, 4978, 5274, 5588, 5920, 6272, 6645, 7040, 7459, 7902};

}  // namespace

std::uint16_t NotePitchHz(int octave, int semitone) {
  const std::uint32_t divisor = 1u << (6 - octave);
  // Nearest whole hertz, halves rounded up.
  return static_cast<std::uint16_t>((2 * kTopOctaveHz[semitone] + divisor) / (2 * divisor));
}

std::uint16_t DivisorForPitchHz(std::uint16_t pitch_hz) {
  return static_cast<std::uint16_t>(machine::kTimerInputHz / pitch_hz);
}

}  // namespace vurnu::sound
