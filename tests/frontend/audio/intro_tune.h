// SPDX-License-Identifier: GPL-2.0-or-later
// The game's opening tune as the player must sound it: each note's sound part and the silent
// gap after it, in player ticks, with the timer divisor its pitch sounds at.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace vurnu::frontend::testing {

inline constexpr std::string_view kIntroTune = "MFMNT125O2L12AAGGBBL4AL12P9L12O3AAGGBBL4A";

struct TuneNote {
  std::uint16_t divisor;  // floor(1,193,180 / pitch)
  std::uint64_t sound_ticks;
  std::uint64_t silent_ticks_after;  // the gap, and a pause that follows it
};

inline std::vector<TuneNote> IntroTuneNotes() {
  // 440, 392, 494, 880, 784 and 988 Hz.
  constexpr std::uint16_t kA2 = 2711, kG2 = 3043, kB2 = 2415, kA3 = 1355, kG3 = 1521, kB3 = 1207;
  return {{kA2, 84, 12}, {kA2, 84, 12},        {kG2, 84, 12}, {kG2, 84, 12}, {kB2, 84, 12},
          {kB2, 84, 12}, {kA2, 252, 36 + 127}, {kA3, 84, 12}, {kA3, 84, 12}, {kG3, 84, 12},
          {kG3, 84, 12}, {kB3, 84, 12},        {kB3, 84, 12}, {kA3, 252, 36}};
}

}  // namespace vurnu::frontend::testing
