// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/rooms.h"

namespace vurnu::game {
namespace {

using enum RoomId;

constexpr ExitTarget To(RoomId room) {
  return {ExitTarget::Kind::kRoom, room};
}
constexpr ExitTarget kToGoldRoom{ExitTarget::Kind::kGoldRoom, RoomId::kTeleportHall};
constexpr ExitTarget kToCredits{ExitTarget::Kind::kCredits, RoomId::kTeleportHall};
constexpr Exit kQuit{'Q', kToCredits};

// Each room's lines, and its exits in test order, Q last.
constexpr GameText kTeleportHallLines[] = {
    "Ulko-ovi paukahti kiinni!",
    "Nyt olet vankina vurnujen talossa, kunnes löydät ulos!!",
    "Näet edessäsi teleportin, johon voi mennä",
    "Koko huone hohtaa sinistä valoa.",
    "",
    "T : Mene teleporttiin"};
constexpr Exit kTeleportHallExits[] = {{'T', To(kHangedManRoom)}, kQuit};

constexpr GameText kHangedManRoomLines[] = {"Näet hirtetyn ukon riippuvan katosta",
                                            "Sinulle tulee kusi sukkaan ja pakenet mutta minne?",
                                            "Huoneessa on teleportti",
                                            "",
                                            "L: Pakene länteen",
                                            "T: Pakene teleporttiin",
                                            "E: Pakene etelään"};
constexpr Exit kHangedManRoomExits[] = {
    {'L', To(kSkeletonRoom)}, {'T', To(kTeleportHall)}, {'E', To(kSkullRoom)}, kQuit};

constexpr GameText kDeadEndLines[] = {"Olet umpikujassa!", "Et pääse muualle kuin takasin", "",
                                      "P: Mene pohjoiseen"};
constexpr Exit kDeadEndExits[] = {{'P', To(kSkullRoom)}, kQuit};

constexpr GameText kSkeletonRoomLines[] = {"Olet huoneessa, jossa on monta luurankoa",
                                           "Säikähdät alkuun lurankoja, mutta kun ne eivät",
                                           "liiku, niin et enää pelkää",
                                           "",
                                           "E: Mene etelään",
                                           "I: Mene itään",
                                           "L: Mene länteen"};
constexpr Exit kSkeletonRoomExits[] = {
    {'E', To(kRatStore)}, {'I', To(kMummyRoom)}, {'L', To(kHangedManRoom)}, kQuit};

// I is a secret passage east to the monster's room: no option line shows it.
constexpr GameText kSkullRoomLines[] = {"Näet palavan pääkallon, joka vartioi punaista lipasta.",
                                        "Jätät mokoman ötin omaan arvoonsa, ja",
                                        "lähdet sekunnissa liikkeelle.",
                                        "",
                                        "",
                                        "E: Lähde etelään",
                                        "P: Lähde pohjoiseen"};
constexpr Exit kSkullRoomExits[] = {
    {'E', To(kDeadEnd)}, {'P', To(kHangedManRoom)}, {'I', To(kMonsterRoom)}, kQuit};

constexpr GameText kMummyRoomLines[] = {"Näet vanhan mädänneen muumion, joka makaa hauta-arkussa.",
                                        "Jätät muumion jatkamaan uniaan ja",
                                        "lähdet muualle.",
                                        "",
                                        "",
                                        "I: Lähde itään",
                                        "P: Lähde pohjoiseen"};
constexpr Exit kMummyRoomExits[] = {{'I', To(kSkeletonRoom)}, {'P', To(kPaintingHall)}, kQuit};

constexpr GameText kPaintingHallLines[] = {
    "Olet isossa salissa, jossa on hyyvin vanhoja ja rapistuneita",
    "tauluja. Aikasi niitä katseltuasi niistä lähtee jotain",
    "haamujen tapaisia, läpinäkyviä olentoja, jotka eivät tee sinulle",
    "onneksi mitään.",
    "",
    "L: Mene länteen",
    "I: Mene itään",
    "E: Mene etelään"};
constexpr Exit kPaintingHallExits[] = {
    {'L', To(kCorpseRoom)}, {'I', To(kKitchen)}, {'E', To(kMummyRoom)}, kQuit};

constexpr GameText kKitchenLines[] = {"Olet isossa keittiössä, jossa on paljon veitsiä, kattiloita",
                                      "sekä muita keittiötavaroita. Huomaat kuitenkin, että",
                                      "keittiö on täynnä luita verta ja suolia, joten",
                                      "oksennettuasi olet valmis lähtemään",
                                      "",
                                      "I: Lähde itään"};
constexpr Exit kKitchenExits[] = {{'I', To(kPaintingHall)}, kQuit};

// E is tested before I although the option lines show I first.
constexpr GameText kCorpseRoomLines[] = {
    "Olet huoneessa, joka täynnä ruumiita.",
    "Olet sen verran herkkä ihminen, että alat melkein itkeä.",
    "Yhdellä seinällä on kyltti, jossa lukee: Vilon Ruumishuoneelta hei!",
    "Tänään 1800-luvulla kidutetut ihmiset VAIN 99$! Vilon Ruumishuoneelta",
    "Sen takia ajattelet lähtöä aika nopeasti.",
    "",
    "I: Lähde itään",
    "E: Lähde etelään"};
constexpr Exit kCorpseRoomExits[] = {{'E', kToGoldRoom}, {'I', To(kPaintingHall)}, kQuit};

constexpr GameText kRatStoreLines[] = {"Olet varastorakennuksessa, jossa on paljon rottia.",
                                       "Lähdet pikaisesti pois, koska siimahännät aiheuttavat",
                                       "sinulle pelonväristyksiä.", "", "P: Lähde pohjoiseen"};
constexpr Exit kRatStoreExits[] = {{'P', To(kSkeletonRoom)}, kQuit};

// L leads back west through the secret passage.
constexpr GameText kMonsterRoomLines[] = {"Näet helvetin ruman hirviön, joka onneksi nukkuu",
                                          "Olet ihan paniikissa ja juokset: ", "",
                                          "P: Juokse pohjoiseen", "L: Juokse länteen"};
constexpr Exit kMonsterRoomExits[] = {{'P', To(kNoteRoom)}, {'L', To(kSkullRoom)}, kQuit};

constexpr GameText kNoteRoomLines[] = {
    "Tädää!!!",
    "Löydät lapun, jossa on salainen koodi",
    "Koodi on: QX62N48D",
    "Kannattaa ottaa koodi talteen, sillä sitä voi tarvita myöhemmin!!",
    "",
    "E: Lähde onnellisena etelään"};
constexpr Exit kNoteRoomExits[] = {{'E', To(kMonsterRoom)}, kQuit};

constexpr std::array<Room, kRoomCount> kRooms{{
    {kTeleportHall, "TeleportHall", 2, kTeleportHallLines, kTeleportHallExits},
    {kHangedManRoom, "HangedManRoom", std::nullopt, kHangedManRoomLines, kHangedManRoomExits},
    {kDeadEnd, "DeadEnd", std::nullopt, kDeadEndLines, kDeadEndExits},
    {kSkeletonRoom, "SkeletonRoom", std::nullopt, kSkeletonRoomLines, kSkeletonRoomExits},
    {kSkullRoom, "SkullRoom", std::nullopt, kSkullRoomLines, kSkullRoomExits},
    {kMummyRoom, "MummyRoom", std::nullopt, kMummyRoomLines, kMummyRoomExits},
    {kPaintingHall, "PaintingHall", std::nullopt, kPaintingHallLines, kPaintingHallExits},
    {kKitchen, "Kitchen", std::nullopt, kKitchenLines, kKitchenExits},
    {kCorpseRoom, "CorpseRoom", std::nullopt, kCorpseRoomLines, kCorpseRoomExits},
    {kRatStore, "RatStore", std::nullopt, kRatStoreLines, kRatStoreExits},
    {kMonsterRoom, "MonsterRoom", std::nullopt, kMonsterRoomLines, kMonsterRoomExits},
    {kNoteRoom, "NoteRoom", std::nullopt, kNoteRoomLines, kNoteRoomExits},
}};

// Rooms() is indexed by RoomId, so the table lists every room in RoomId's order.
constexpr bool ListedInIdOrder(const std::array<Room, kRoomCount>& rooms) {
  for (std::size_t i = 0; i < rooms.size(); ++i) {
    if (static_cast<std::size_t>(rooms[i].id) != i) return false;
  }
  return true;
}
static_assert(ListedInIdOrder(kRooms), "list the rooms in the order of RoomId");

// Every room leaves by Q to the credits, tested after its own exits.
constexpr bool QuitsLast(const std::array<Room, kRoomCount>& rooms) {
  for (const Room& room : rooms) {
    if (room.exits.empty() || !(room.exits.back().key == 'Q') ||
        !(room.exits.back().target == kToCredits)) {
      return false;
    }
    for (std::size_t i = 0; i + 1 < room.exits.size(); ++i) {
      if (room.exits[i].key == 'Q') return false;
    }
  }
  return true;
}
static_assert(QuitsLast(kRooms), "end every room's exits with kQuit, and only there");

}  // namespace

const std::array<Room, kRoomCount>& Rooms() {
  return kRooms;
}

// The id must be one of the enumerators, because the index is not checked. For example, kKitchen
// has the value 7 and picks the eighth entry of BuildRooms.
const Room& RoomOf(RoomId id) {
  return Rooms()[static_cast<std::size_t>(id)];
}

}  // namespace vurnu::game
