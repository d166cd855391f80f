// SPDX-License-Identifier: GPL-2.0-or-later
// The music settings that every music string changes for the rest of the run.
#pragma once

#include <cstdint>

namespace vurnu::sound {

enum class PlayMode { kForeground, kBackground };
enum class Articulation { kNormal, kLegato, kStaccato };

inline constexpr int kMinTempo = 32;
inline constexpr int kMaxTempo = 255;
inline constexpr int kMinLength = 1;
inline constexpr int kMaxLength = 64;
inline constexpr int kMaxOctave = 6;

// Set once at program start and never reset: a command in one string still holds in the next.
struct MusicState {
  PlayMode mode = PlayMode::kForeground;
  int tempo_quarters_per_minute = 120;
  Articulation articulation = Articulation::kNormal;
  int default_length = 4;  // 1 = whole note, 4 = quarter note
  int octave = 4;
  friend bool operator==(const MusicState&, const MusicState&) = default;
};

}  // namespace vurnu::sound
