// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/code_lock.h"

#include "console/line_input.h"
#include "game/wait_for_key.h"

namespace vurnu::game {
namespace {

// The colour of the two congratulation lines: yellow, the gold room's.
constexpr std::int16_t kVictoryColour = 14;

}  // namespace

LockEnd CodeLock(GameContext& game) {
  console::LineInput input(game.machine, game.machine.streams(), game.display,
                           [&] { game.sound.ConsoleBell(); });
  for (;;) {
    game.PrintLine("Olet kultaisessa huoneessa, joka on täynnä kultaa ja timantteja.");
    game.PrintLine("Alat kahmia niitä taskuihisi, mutta pian huomaat, että liikkuminen");
    game.PrintLine("on ns.mahdotonta. Heität helyt takaisin läjään, mutta");
    game.PrintLine("huomaat, että huoneessa on koodilukittu ovi.");
    game.PrintLine("Alat painella sitä, mutta siihen pitää kirjoittaa koodi!");
    game.PrintLine("Kirjoita koodi:");
    game.PrintLine("Jos kirjoitat T pääset takaisin pois tästä huoneesta");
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
  game.PrintLine("           ONNEKSI OLKOON!!!!  ");
  game.PrintLine("           PÄÄSIT PELIN LÄPI!!!");
  // The two strings differ only in O1 and O2: the same phrase, then again an octave higher.
  game.sound.PlayMusic(kVictoryTuneLow);
  game.sound.PlayMusic(kVictoryTuneHigh);
  // Still set on return; CreditsSequence picks its own colour before it prints.
  game.display.SetTextColour(2);
  game.PrintLine("  Pääsit olko-ovelle ja huokaat syvään.");
  game.PrintLine("  Nyt pääset turvallisesti kotiin ja pois ");
  game.PrintLine("  tästä vurnutalosta.                     ");
  game.PrintLine("  Paina ESC jatkaaksesi         ");
  WaitForKey(game, kEscCode);
}

}  // namespace vurnu::game
