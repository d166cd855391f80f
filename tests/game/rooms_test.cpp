// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/rooms.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace vurnu::game {
namespace {

std::string ExitKeys(RoomId id) {
  std::string keys;
  for (const Exit& exit : RoomOf(id).exits) keys.push_back(exit.key);
  return keys;
}

TEST(Rooms, TableIsIndexedByRoomId) {
  for (std::size_t i = 0; i < kRoomCount; ++i) {
    EXPECT_EQ(static_cast<std::size_t>(Rooms()[i].id), i) << Rooms()[i].name;
  }
}

TEST(Rooms, ExitsAreTestedInTheirOrderWithQLast) {
  struct Case {
    RoomId room;
    const char* keys;
  };
  const Case cases[] = {
      {RoomId::kTeleportHall, "TQ"},   {RoomId::kHangedManRoom, "LTEQ"}, {RoomId::kDeadEnd, "PQ"},
      {RoomId::kSkeletonRoom, "EILQ"}, {RoomId::kSkullRoom, "EPIQ"},  // I: the secret passage
      {RoomId::kMummyRoom, "IPQ"},     {RoomId::kPaintingHall, "LIEQ"},  {RoomId::kKitchen, "IQ"},
      {RoomId::kCorpseRoom, "EIQ"},  // E before I, although the lines show I first
      {RoomId::kRatStore, "PQ"},       {RoomId::kMonsterRoom, "PLQ"},    {RoomId::kNoteRoom, "EQ"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExitKeys(c.room), c.keys) << RoomOf(c.room).name;
  for (const Room& room : Rooms()) {
    EXPECT_EQ(room.exits.back().target.kind, ExitTarget::Kind::kCredits) << room.name;
  }
  EXPECT_EQ(RoomOf(RoomId::kCorpseRoom).exits[0].target.kind, ExitTarget::Kind::kGoldRoom);
}

TEST(Rooms, OnlyTheTeleportHallSetsAColour) {
  for (const Room& room : Rooms()) {
    if (room.id == RoomId::kTeleportHall) {
      EXPECT_EQ(room.colour_on_entry, 2);
    } else {
      EXPECT_FALSE(room.colour_on_entry.has_value()) << room.name;
    }
  }
}

TEST(Rooms, EveryRoomIsReachableFromTheTeleportHall) {
  std::set<RoomId> seen{RoomId::kTeleportHall};
  std::vector<RoomId> to_visit{RoomId::kTeleportHall};
  while (!to_visit.empty()) {
    const RoomId room = to_visit.back();
    to_visit.pop_back();
    for (const Exit& exit : RoomOf(room).exits) {
      if (exit.target.kind != ExitTarget::Kind::kRoom) continue;
      ASSERT_LT(static_cast<std::size_t>(exit.target.room), kRoomCount);
      if (seen.insert(exit.target.room).second) to_visit.push_back(exit.target.room);
    }
  }
  EXPECT_EQ(seen.size(), kRoomCount);
}

TEST(Rooms, LinesAreCodePage437AndFitTheScreen) {
  const Room& teleport = RoomOf(RoomId::kTeleportHall);
  EXPECT_EQ(teleport.lines[1], "Nyt olet vankina vurnujen talossa, kunnes l\x94yd\x84t ulos!!");
  EXPECT_EQ(teleport.lines[5], "T : Mene teleporttiin");
  EXPECT_EQ(RoomOf(RoomId::kMonsterRoom).lines[1], "Olet ihan paniikissa ja juokset: ");
  EXPECT_EQ(RoomOf(RoomId::kNoteRoom).lines[0], "T\x84\x64\x84\x84!!!");
  EXPECT_EQ(RoomOf(RoomId::kNoteRoom).lines[2], "Koodi on: QX62N48D");
  for (RoomId id : {RoomId::kSkullRoom, RoomId::kMummyRoom}) {
    EXPECT_EQ(RoomOf(id).lines[3], "");
    EXPECT_EQ(RoomOf(id).lines[4], "") << "two empty lines before the options";
  }
  std::size_t longest = 0;
  for (const Room& room : Rooms()) {
    for (const std::string& line : room.lines) longest = std::max(longest, line.size());
  }
  EXPECT_EQ(longest, 69u);  // the corpse room's sign
}

}  // namespace
}  // namespace vurnu::game
