// SPDX-License-Identifier: GPL-2.0-or-later
// The house: every room's lines and its exits in the order they are tested. Rooms are data,
// fixed when the program is compiled (which also checks the table's order); one loop
// (room_walk) walks them.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "game/game_text.h"

namespace vurnu::game {

enum class RoomId : std::uint8_t {
  kTeleportHall,
  kHangedManRoom,
  kDeadEnd,
  kSkeletonRoom,
  kSkullRoom,
  kMummyRoom,
  kPaintingHall,
  kKitchen,
  kCorpseRoom,
  kRatStore,
  kMonsterRoom,
  kNoteRoom,
  kCount,  // not a room: the number of them
};

inline constexpr std::size_t kRoomCount = static_cast<std::size_t>(RoomId::kCount);

// Where an exit leads: another room, the gold room with the code lock, or the credits.
struct ExitTarget {
  enum class Kind : std::uint8_t { kRoom, kGoldRoom, kCredits };
  Kind kind;
  RoomId room;  // for kRoom
  friend bool operator==(const ExitTarget&, const ExitTarget&) = default;
};

struct Exit {
  char key;  // a one-character key string
  ExitTarget target;
};

struct Room {
  RoomId id;
  std::string_view name;
  std::optional<std::int16_t> colour_on_entry;
  std::span<const GameText> lines;
  std::span<const Exit> exits;  // in test order; "Q" to the credits comes last
};

// The whole table, indexed by RoomId.
const std::array<Room, kRoomCount>& Rooms();
const Room& RoomOf(RoomId id);

}  // namespace vurnu::game
