// SPDX-License-Identifier: GPL-2.0-or-later
// Note pitches of the tempered scale and the speaker divisors that sound them.
#pragma once

#include <cstdint>

namespace vurnu::sound {

inline constexpr int kSemitonesPerOctave = 12;

// Pitch in whole hertz of semitone 0-11 (C = 0) in octave 0-6; octave 2 holds the 440 Hz A.
std::uint16_t NotePitchHz(int octave, int semitone);

// The speaker's timer divides 1,193,180 Hz by this; pitch_hz must be 19 or more.
std::uint16_t DivisorForPitchHz(std::uint16_t pitch_hz);

}  // namespace vurnu::sound
