// SPDX-License-Identifier: GPL-2.0-or-later
// The game's victory tunes, its tone and a legato run as the player must sound them (the
// opening tune is in intro_tune.h), and all of them as stretches of the speaker: what it
// sounds, from which tick, for how many ticks.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

#include "intro_tune.h"

namespace vurnu::frontend::testing {

inline constexpr std::string_view kVictoryTuneLow = "MFT180L12O1AAAAL6GABBEG";
inline constexpr std::string_view kVictoryTuneHigh = "MFT180L12O2AAAAL6GABBEG";
// Tempo 120, eighth notes of 150 ticks, legato: each note straight into the next, a change of
// pitch each time and then the same note again.
inline constexpr std::string_view kLegatoRun = "MLT120O4L8CDEFGG";

// The two victory strings, played one straight after the other as the game does.
inline std::vector<TuneNote> VictoryTuneNotes() {
  std::vector<TuneNote> notes;
  // Low: 220, 196, 247 and 165 Hz; high: 440, 392, 494 and 330 Hz.
  for (const auto& [a, g, b, e] : {std::array<std::uint16_t, 4>{5423, 6087, 4830, 7231},
                                   std::array<std::uint16_t, 4>{2711, 3043, 2415, 3615}}) {
    for (int i = 0; i < 4; ++i) notes.push_back({a, 57, 7});
    for (std::uint16_t divisor : {g, a, b, b, e, g}) notes.push_back({divisor, 115, 16});
  }
  return notes;
}

inline std::vector<TuneNote> LegatoRunNotes() {
  // 1,047, 1,175, 1,319, 1,397 and 1,568 Hz, the last twice.
  std::vector<TuneNote> notes;
  for (std::uint16_t divisor : std::array<std::uint16_t, 6>{1139, 1015, 904, 854, 760, 760}) {
    notes.push_back({divisor, 150, 0});
  }
  return notes;
}

// Tone (400, 0.444): 15 ticks of 400 Hz.
inline std::vector<TuneNote> GameToneNotes() {
  return {{2982, 15, 0}};
}

// A stretch of the speaker: a wave of 1,193,180 / divisor Hz, or silence (divisor 0).
struct SpeakerStretch {
  std::uint16_t divisor;
  std::uint64_t ticks;
};

inline std::vector<SpeakerStretch> Stretches(const std::vector<TuneNote>& notes) {
  std::vector<SpeakerStretch> stretches;
  for (const TuneNote& note : notes) {
    stretches.push_back({note.divisor, note.sound_ticks});
    if (note.silent_ticks_after > 0) stretches.push_back({0, note.silent_ticks_after});
  }
  return stretches;
}

}  // namespace vurnu::frontend::testing
