// SPDX-License-Identifier: GPL-2.0-or-later
// The last stage of every run no error stops: the credits, one short beep, the final screen.
#pragma once

#include "game/game_context.h"

namespace vurnu::game {

// Never returns: ends the program after Enter on the final screen.
[[noreturn]] void CreditsSequence(GameContext& game);

}  // namespace vurnu::game
