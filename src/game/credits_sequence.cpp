// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/credits_sequence.h"

#include <cstdint>

#include "console/program_stop.h"
#include "game/wait_for_key.h"

namespace vurnu::game {
namespace {

// The beep's length in clock ticks, exactly the single-precision number nearest to 0.444:
// 3EE353F8h, which the hexadecimal literal below spells out bit for bit.
constexpr float kClosingToneClockTicks = 0.444f;
static_assert(kClosingToneClockTicks == 0x1.C6A7F0p-2f);
constexpr std::int16_t kClosingToneHz = 400;

}  // namespace

void CreditsSequence(GameContext& game) {
  console::Display& display = game.display;
  display.ClearScreen();
  display.SetTextColour(13);
  game.PrintLine("");
  game.PrintLine("");
  game.PrintLine("Levitä tätä peliä kaikille kavereillesi ja internettiin BBS:n yms");
  game.PrintLine("Nauti pelaamisesta!!");
  game.PrintLine("---=PAINA ESC JATKAAKSESI!=---");
  WaitForKey(game, kEscCode);
  game.sound.Tone(kClosingToneHz, kClosingToneClockTicks);
  display.SetTextColour(3);
  game.PrintLine("Kiitos kun pelasit VizizuziZaruv!!");
  game.PrintLine("Tulossa myös: DozevudoDedu: Kalmakolkka");
  game.PrintLine("Paina enteriä jatkaaksesi!");
  WaitForKey(game, kEnterCode);
  console::EndProgram();
}

}  // namespace vurnu::game
