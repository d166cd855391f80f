// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/title_screen.h"

#include <string_view>

#include "game/wait_for_key.h"
#include "machine/cp437.h"

namespace vurnu::game {

void TitleScreen(GameContext& game) {
  console::Display& display = game.display;
  auto print = [&](std::string_view utf8) { display.PrintLine(machine::Utf8ToCp437(utf8)); };
  display.SetDisplayMode(12);
  display.SetTextColour(5);
  print("");
  print("");
  print("");
  print("             Vurnujen talo");
  display.SetTextColour(4);
  print("             /----------\\ ");
  print("            / _       _  \\");
  print("            ||_|  _  |_| |");
  print("            |____|_|_____|");
  print("");
  print("      Laita CapsLock päälle, kiitos!");
  print("      Paina pelissä Q niin pääset pelistä pois!");
  print("");
  print("       Paina ESC jatkaaksesi");
  WaitForKey(game, kEscCode);
}

}  // namespace vurnu::game
