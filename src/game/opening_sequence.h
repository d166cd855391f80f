// SPDX-License-Identifier: GPL-2.0-or-later
// The first stage: the intro tune, then the title picture held until Enter.
#pragma once

#include "game/game_context.h"

namespace vurnu::game {

inline constexpr const char* kIntroTune = "MFMNT125O2L12AAGGBBL4AL12P9L12O3AAGGBBL4A";

void OpeningSequence(GameContext& game);

}  // namespace vurnu::game
