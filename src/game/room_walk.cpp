// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/room_walk.h"

namespace vurnu::game {

// Keeps a pointer to the current room, prints it, and polls keys until one matches an exit, whose
// target either replaces the pointer or ends the walk. Each arrival prints the room again, also on
// a return to a room seen before.
WalkEnd RoomWalk(GameContext& game, RoomId first) {
  const Room* room = &RoomOf(first);
  for (;;) {
    if (room->colour_on_entry) game.display.SetTextColour(*room->colour_on_entry);
    for (const GameText& line : room->lines) game.PrintLine(line);
    console::BeginInputWait(game.events);
    const ExitTarget* target = nullptr;
    while (target == nullptr) {
      game.last_key = game.keys.PollKey();
      for (const Exit& exit : room->exits) {
        if (console::ExactlyEqual(game.last_key, console::KeyStringOf(exit.key))) {
          target = &exit.target;
          break;
        }
      }
      // Blocks only after an empty poll. A key that fits no exit is dropped and the next is polled
      // at once.
      if (target == nullptr && game.last_key.empty()) game.keys.WaitForKeyAvailable();
    }
    switch (target->kind) {
      case ExitTarget::Kind::kCredits:
        return WalkEnd::kCredits;
      case ExitTarget::Kind::kGoldRoom:
        return WalkEnd::kGoldRoom;
      case ExitTarget::Kind::kRoom:
        room = &RoomOf(target->room);
        break;
    }
  }
}

}  // namespace vurnu::game
