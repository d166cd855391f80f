#include "game/program.h"

#include "console/closing_steps.h"
#include "console/program_stop.h"
#include "game/game_context.h"
#include "game/room_walk.h"
#include "game/title_screen.h"

namespace vurnu::game {

int RunProgram(machine::Machine& machine) {
  GameContext game(machine);
  console::ProgramStop stop{console::StopKind::kEnd, 0, {0}};
  try {
    TitleScreen(game);
    RoomWalk(game);
    console::EndProgram();
  } catch (const console::ProgramStop& raised) {
    stop = raised;
  }
  console::ClosingContext closing{machine, game.display, game.keys, {}};
  return console::RunClosingSteps(stop, closing);
}

}  // namespace vurnu::game
