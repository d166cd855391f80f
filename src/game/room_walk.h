// SPDX-License-Identifier: GPL-2.0-or-later
// The walk through the house from the teleport hall, until Q or the way to the gold room.
#pragma once

#include "game/game_context.h"
#include "game/rooms.h"

namespace vurnu::game {

enum class WalkEnd { kCredits, kGoldRoom };

// Enters `first` and walks from room to room; returns where the walk left the house's rooms.
WalkEnd RoomWalk(GameContext& game, RoomId first = RoomId::kTeleportHall);

}  // namespace vurnu::game
