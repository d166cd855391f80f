// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/title_screen.h"

#include "game/wait_for_key.h"

namespace vurnu::game {

// Sets mode 12, prints the title in colour 5 and the rest in colour 4, and returns once WaitForKey
// has seen Esc. Other keys pressed meanwhile are dropped.
void TitleScreen(GameContext& game) {
  console::Display& display = game.display;
  display.SetDisplayMode(12);
  display.SetTextColour(5);
  game.PrintLine("");
  game.PrintLine("");
  game.PrintLine("");
  game.PrintLine("             Vurnujen talo");
  display.SetTextColour(4);
  // The drawing of the house is the same in every language.
  display.PrintLine("             /----------\\ ");
  // The doubled backslash prints as one character, so the roof's right edge stands above the wall
  // only on screen, not in the source.
  display.PrintLine("            / _       _  \\");
  display.PrintLine("            ||_|  _  |_| |");
  display.PrintLine("            |____|_|_____|");
  game.PrintLine("");
  game.PrintLine("      Laita CapsLock päälle, kiitos!");
  game.PrintLine("      Paina pelissä Q niin pääset pelistä pois!");
  game.PrintLine("");
  game.PrintLine("       Paina ESC jatkaaksesi");
  WaitForKey(game, kEscCode);
}

}  // namespace vurnu::game
