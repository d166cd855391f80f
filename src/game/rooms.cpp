// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/rooms.h"

#include <initializer_list>

namespace vurnu::game {
namespace {

// Builds the map of the house once and hands out references into it. MakeRoom turns each room's
// literals into a Room, with targets made by To or taken from the two fixed constants, and
// BuildRooms lines the rooms up in an array. RoomOf uses the id's number as the array position and
// does not look at Room::id, so the order of the entries must follow the enum. Exits are one-way:
// a way back exists only where the other room lists one.
constexpr ExitTarget To(RoomId room) {
  return {ExitTarget::Kind::kRoom, room};
}
// The room in these two targets is a filler that the walk does not read for their kinds. It still
// counts in the defaulted ==, so a target built elsewhere equals one of these only with the same
// filler.
constexpr ExitTarget kToGoldRoom{ExitTarget::Kind::kGoldRoom, RoomId::kTeleportHall};
constexpr ExitTarget kToCredits{ExitTarget::Kind::kCredits, RoomId::kTeleportHall};

// Builds one room from its lines and its own exits; Q is added last.
Room MakeRoom(RoomId id, std::string_view name, std::optional<std::int16_t> colour,
              std::initializer_list<GameText> lines, std::initializer_list<Exit> exits) {
  // Both lists are copied into the room's vectors, but name stays a view, so it must point to
  // storage that outlives the table, as a string literal does.
  Room room{id, name, colour, lines, exits};
  // The walk takes the first match, so an exit on Q in a room's own list would win over this one.
  room.exits.push_back({'Q', kToCredits});
  return room;
}

// A missing entry would still compile: the last element would become an empty Room without exits,
// not even Q, and a walk that entered it could not leave. One entry too many does not compile.
std::array<Room, kRoomCount> BuildRooms() {
  using enum RoomId;
  // Directions need not undo each other: L leads from kHangedManRoom to kSkeletonRoom, and L again
  // leads back. From the teleport hall the keys T, L, I, P, L, E reach the gold room, and T, E, I,
  // P reach kNoteRoom.
  return {{
      MakeRoom(
          kTeleportHall, "TeleportHall", 2,
          {"Ulko-ovi paukahti kiinni!", "Nyt olet vankina vurnujen talossa, kunnes löydät ulos!!",
           "Näet edessäsi teleportin, johon voi mennä", "Koko huone hohtaa sinistä valoa.", "",
           "T : Mene teleporttiin"},
          {{'T', To(kHangedManRoom)}}),
      MakeRoom(kHangedManRoom, "HangedManRoom", std::nullopt,
               {"Näet hirtetyn ukon riippuvan katosta",
                "Sinulle tulee kusi sukkaan ja pakenet mutta minne?", "Huoneessa on teleportti", "",
                "L: Pakene länteen", "T: Pakene teleporttiin", "E: Pakene etelään"},
               {{'L', To(kSkeletonRoom)}, {'T', To(kTeleportHall)}, {'E', To(kSkullRoom)}}),
      MakeRoom(kDeadEnd, "DeadEnd", std::nullopt,
               {"Olet umpikujassa!", "Et pääse muualle kuin takasin", "", "P: Mene pohjoiseen"},
               {{'P', To(kSkullRoom)}}),
      MakeRoom(kSkeletonRoom, "SkeletonRoom", std::nullopt,
               {"Olet huoneessa, jossa on monta luurankoa",
                "Säikähdät alkuun lurankoja, mutta kun ne eivät", "liiku, niin et enää pelkää", "",
                "E: Mene etelään", "I: Mene itään", "L: Mene länteen"},
               {{'E', To(kRatStore)}, {'I', To(kMummyRoom)}, {'L', To(kHangedManRoom)}}),
      // I is a secret passage east to the monster's room: no option line shows it.
      MakeRoom(kSkullRoom, "SkullRoom", std::nullopt,
               {"Näet palavan pääkallon, joka vartioi punaista lipasta.",
                "Jätät mokoman ötin omaan arvoonsa, ja", "lähdet sekunnissa liikkeelle.", "", "",
                "E: Lähde etelään", "P: Lähde pohjoiseen"},
               {{'E', To(kDeadEnd)}, {'P', To(kHangedManRoom)}, {'I', To(kMonsterRoom)}}),
      MakeRoom(kMummyRoom, "MummyRoom", std::nullopt,
               {"Näet vanhan mädänneen muumion, joka makaa hauta-arkussa.",
                "Jätät muumion jatkamaan uniaan ja", "lähdet muualle.", "", "", "I: Lähde itään",
                "P: Lähde pohjoiseen"},
               {{'I', To(kSkeletonRoom)}, {'P', To(kPaintingHall)}}),
      MakeRoom(kPaintingHall, "PaintingHall", std::nullopt,
               {"Olet isossa salissa, jossa on hyyvin vanhoja ja rapistuneita",
                "tauluja. Aikasi niitä katseltuasi niistä lähtee jotain",
                "haamujen tapaisia, läpinäkyviä olentoja, jotka eivät tee sinulle",
                "onneksi mitään.", "", "L: Mene länteen", "I: Mene itään", "E: Mene etelään"},
               {{'L', To(kCorpseRoom)}, {'I', To(kKitchen)}, {'E', To(kMummyRoom)}}),
      MakeRoom(kKitchen, "Kitchen", std::nullopt,
               {"Olet isossa keittiössä, jossa on paljon veitsiä, kattiloita",
                "sekä muita keittiötavaroita. Huomaat kuitenkin, että",
                "keittiö on täynnä luita verta ja suolia, joten",
                "oksennettuasi olet valmis lähtemään", "", "I: Lähde itään"},
               {{'I', To(kPaintingHall)}}),
      // E is tested before I although the option lines show I first.
      MakeRoom(
          kCorpseRoom, "CorpseRoom", std::nullopt,
          {"Olet huoneessa, joka täynnä ruumiita.",
           "Olet sen verran herkkä ihminen, että alat melkein itkeä.",
           "Yhdellä seinällä on kyltti, jossa lukee: Vilon Ruumishuoneelta hei!",
           "Tänään 1800-luvulla kidutetut ihmiset VAIN 99$! Vilon Ruumishuoneelta",
           "Sen takia ajattelet lähtöä aika nopeasti.", "", "I: Lähde itään", "E: Lähde etelään"},
          {{'E', kToGoldRoom}, {'I', To(kPaintingHall)}}),
      MakeRoom(kRatStore, "RatStore", std::nullopt,
               {"Olet varastorakennuksessa, jossa on paljon rottia.",
                "Lähdet pikaisesti pois, koska siimahännät aiheuttavat",
                "sinulle pelonväristyksiä.", "", "P: Lähde pohjoiseen"},
               {{'P', To(kSkeletonRoom)}}),
      // L leads back west through the secret passage.
      MakeRoom(
          kMonsterRoom, "MonsterRoom", std::nullopt,
          {"Näet helvetin ruman hirviön, joka onneksi nukkuu",
           "Olet ihan paniikissa ja juokset: ", "", "P: Juokse pohjoiseen", "L: Juokse länteen"},
          {{'P', To(kNoteRoom)}, {'L', To(kSkullRoom)}}),
      MakeRoom(kNoteRoom, "NoteRoom", std::nullopt,
               {"Tädää!!!", "Löydät lapun, jossa on salainen koodi", "Koodi on: QX62N48D",
                "Kannattaa ottaa koodi talteen, sillä sitä voi tarvita myöhemmin!!", "",
                "E: Lähde onnellisena etelään"},
               {{'E', To(kMonsterRoom)}}),
  }};
}

}  // namespace

// The table is built on the first call, and the language makes that initialisation safe between
// threads. Later calls return the same array, so pointers into it, such as the walk's current
// room, stay valid while the game runs.
const std::array<Room, kRoomCount>& Rooms() {
  static const std::array<Room, kRoomCount> kRooms = BuildRooms();
  return kRooms;
}

// The id must be one of the enumerators, because the index is not checked. For example, kKitchen
// has the value 7 and picks the eighth entry of BuildRooms.
const Room& RoomOf(RoomId id) {
  return Rooms()[static_cast<std::size_t>(id)];
}

}  // namespace vurnu::game
