// SPDX-License-Identifier: GPL-2.0-or-later
// The gold room: its text, the door code asked for with a line input, and the victory.
#pragma once

#include "game/game_context.h"

namespace vurnu::game {

inline constexpr const char* kDoorCode = "QX62N48D";
inline constexpr const char* kVictoryTuneLow = "MFT180L12O1AAAAL6GABBEG";
inline constexpr const char* kVictoryTuneHigh = "MFT180L12O2AAAAL6GABBEG";

enum class LockEnd {
  kVictory,           // the right code; the victory screen was left with Esc
  kBackToCorpseRoom,  // the line was exactly "T", as the room's last line promises
};

LockEnd CodeLock(GameContext& game);

// The congratulations and the two tunes, then Esc.
void VictorySequence(GameContext& game);

}  // namespace vurnu::game
