// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/rooms.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/code_lock.h"
#include "machine/cp437.h"

namespace vurnu::game {
namespace {

// A room's line as the screen gets it: code page 437 bytes.
std::string ShownLine(RoomId id, std::size_t index, Language language) {
  return machine::Utf8ToCp437(RoomOf(id).lines[index].In(language));
}

// Joins the keys in table order, so comparing the string checks the order as well as the set of
// keys.
std::string ExitKeys(RoomId id) {
  std::string keys;
  for (const Exit& exit : RoomOf(id).exits) keys.push_back(exit.key);
  return keys;
}

// The tests below cast a RoomId to an index or compare it with kRoomCount, which makes sense only
// while ids and positions agree.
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
    // back() needs a room with at least one exit. Together with the key strings above, this ties
    // the last key, Q, to the credits.
    EXPECT_EQ(room.exits.back().target.kind, ExitTarget::Kind::kCredits) << room.name;
  }
  // Exit 0 here is E, by the "EIQ" order checked above, and it leads to the gold room, not to an
  // entry of the room table.
  EXPECT_EQ(RoomOf(RoomId::kCorpseRoom).exits[0].target.kind, ExitTarget::Kind::kGoldRoom);
}

TEST(Rooms, OnlyTheTeleportHallSetsAColour) {
  for (const Room& room : Rooms()) {
    if (room.id == RoomId::kTeleportHall) {
      // The field is optional, and an empty one compares unequal to 2, so a missing colour fails
      // as well.
      EXPECT_EQ(room.colour_on_entry, 2);
    } else {
      EXPECT_FALSE(room.colour_on_entry.has_value()) << room.name;
    }
  }
}

// Walks the exits from the hall with a stack of rooms still to visit. The set holds the rooms
// already found, so loops between rooms don't keep the walk going for ever.
TEST(Rooms, EveryRoomIsReachableFromTheTeleportHall) {
  std::set<RoomId> seen{RoomId::kTeleportHall};
  std::vector<RoomId> to_visit{RoomId::kTeleportHall};
  while (!to_visit.empty()) {
    const RoomId room = to_visit.back();
    to_visit.pop_back();
    for (const Exit& exit : RoomOf(room).exits) {
      // Credits and gold room exits lead out of the room table, so there is no room to follow.
      if (exit.target.kind != ExitTarget::Kind::kRoom) continue;
      // Ends the test before a room number outside the table is looked up.
      ASSERT_LT(static_cast<std::size_t>(exit.target.room), kRoomCount);
      // insert reports true only for a room not seen before, so a room is put on the stack once.
      if (seen.insert(exit.target.room).second) to_visit.push_back(exit.target.room);
    }
  }
  // Each id found is below kRoomCount and the set holds no duplicates, so equal sizes mean that no
  // room was missed.
  EXPECT_EQ(seen.size(), kRoomCount);
}

TEST(Rooms, LinesAreCodePage437AndFitTheScreen) {
  constexpr Language kFi = Language::kFinnish;
  // In code page 437, 94h is ö and 84h is ä.
  EXPECT_EQ(ShownLine(RoomId::kTeleportHall, 1, kFi),
            "Nyt olet vankina vurnujen talossa, kunnes l\x94yd\x84t ulos!!");
  EXPECT_EQ(ShownLine(RoomId::kTeleportHall, 5, kFi), "T : Mene teleporttiin");
  EXPECT_EQ(ShownLine(RoomId::kMonsterRoom, 1, kFi), "Olet ihan paniikissa ja juokset: ");
  // The d is written as \x64 because a hex escape takes in every hex digit after it: a plain d
  // would be read as part of \x84.
  EXPECT_EQ(ShownLine(RoomId::kNoteRoom, 0, kFi), "T\x84\x64\x84\x84!!!");
  EXPECT_EQ(ShownLine(RoomId::kNoteRoom, 2, kFi), "Koodi on: QX62N48D");
  for (RoomId id : {RoomId::kSkullRoom, RoomId::kMummyRoom}) {
    EXPECT_EQ(ShownLine(id, 3, kFi), "");
    EXPECT_EQ(ShownLine(id, 4, kFi), "") << "two empty lines before the options";
  }
  std::size_t longest = 0;
  for (const Room& room : Rooms()) {
    for (std::size_t i = 0; i < room.lines.size(); ++i) {
      // A code page 437 character is one byte, so size() is the line's width in columns.
      longest = std::max(longest, ShownLine(room.id, i, kFi).size());
    }
  }
  EXPECT_EQ(longest, 69u);  // the corpse room's sign
}

// The letter (and colon) an option line begins with, such as "P:" or "T :"; empty for others.
std::string ExitLetterOf(const std::string& line) {
  // The colon may be the second or the third character: "P: Go north" gives "P:", "T : Mene
  // teleporttiin" gives "T :". The size tests come first so that a short or empty line is not read
  // past its end.
  if (line.size() >= 2 && line[1] == ':') return line.substr(0, 2);
  if (line.size() >= 3 && line[1] == ' ' && line[2] == ':') return line.substr(0, 3);
  return {};
}

TEST(Rooms, EnglishRoomsKeepTheLayoutAndTheExitLetters) {
  for (const Room& room : Rooms()) {
    for (std::size_t i = 0; i < room.lines.size(); ++i) {
      const std::string finnish = ShownLine(room.id, i, Language::kFinnish);
      const std::string english = ShownLine(room.id, i, Language::kEnglish);
      EXPECT_LE(english.size(), 80u) << room.name << " line " << i + 1;
      // Empty lines stay where they are, so every room scrolls as in Finnish.
      EXPECT_EQ(english.empty(), finnish.empty()) << room.name << " line " << i + 1;
      if (!finnish.empty()) {
        // A line with text must differ between the languages, so one left untranslated is caught.
        EXPECT_NE(english, finnish) << room.name << " line " << i + 1;
      }
      // The space before the colon counts too: "T :" in one language and "T:" in the other would
      // fail.
      EXPECT_EQ(ExitLetterOf(english), ExitLetterOf(finnish)) << room.name << ": " << english;
    }
  }
  EXPECT_EQ(ShownLine(RoomId::kDeadEnd, 3, Language::kEnglish), "P: Go north");
}

TEST(Rooms, TheEnglishNoteShowsTheDoorCode) {
  EXPECT_NE(ShownLine(RoomId::kNoteRoom, 2, Language::kEnglish).find(kDoorCode), std::string::npos);
}

}  // namespace
}  // namespace vurnu::game
