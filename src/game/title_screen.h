// SPDX-License-Identifier: GPL-2.0-or-later
// The title screen with the drawing of the house, left with Esc.
#pragma once

#include "game/game_context.h"

namespace vurnu::game {

void TitleScreen(GameContext& game);

}  // namespace vurnu::game
