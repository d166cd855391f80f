// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/code_lock.h"

#include <string_view>

#include "console/line_input.h"
#include "game/wait_for_key.h"
#include "machine/cp437.h"

namespace vurnu::game {
namespace {

// The colour of the two congratulation lines: yellow, the gold room's.
constexpr std::int16_t kVictoryColour = 14;

void Print(GameContext& game, std::string_view utf8) {
  game.display.PrintLine(machine::Utf8ToCp437(utf8));
}

}  // namespace

LockEnd CodeLock(GameContext& game) {
  console::LineInput input(game.machine, game.display, [&] { game.sound.ConsoleBell(); });
  for (;;) {
    Print(game, "Olet kultaisessa huoneessa, joka on täynnä kultaa ja timantteja.");
    Print(game, "Alat kahmia niitä taskuihisi, mutta pian huomaat, että liikkuminen");
    Print(game, "on ns.mahdotonta. Heität helyt takaisin läjään, mutta");
    Print(game, "huomaat, että huoneessa on koodilukittu ovi.");
    Print(game, "Alat painella sitä, mutta siihen pitää kirjoittaa koodi!");
    Print(game, "Kirjoita koodi:");
    Print(game, "Jos kirjoitat T pääset takaisin pois tästä huoneesta");
    game.typed_code = input.ReadLine("");
    if (console::ExactlyEqual(game.typed_code, kDoorCode)) {
      VictorySequence(game);
      return LockEnd::kVictory;
    }
    if (console::ExactlyEqual(game.typed_code, "T")) return LockEnd::kBackToCorpseRoom;
  }
}

void VictorySequence(GameContext& game) {
  game.display.SetTextColour(kVictoryColour);
  Print(game, "           ONNEKSI OLKOON!!!!  ");
  Print(game, "           PÄÄSIT PELIN LÄPI!!!");
  game.sound.PlayMusic(kVictoryTuneLow);
  game.sound.PlayMusic(kVictoryTuneHigh);
  game.display.SetTextColour(2);
  Print(game, "  Pääsit olko-ovelle ja huokaat syvään.");
  Print(game, "  Nyt pääset turvallisesti kotiin ja pois ");
  Print(game, "  tästä vurnutalosta.                     ");
  Print(game, "  Paina ESC jatkaaksesi         ");
  WaitForKey(game, kEscCode);
}

}  // namespace vurnu::game
