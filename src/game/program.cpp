// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/program.h"

#include "console/closing_steps.h"
#include "console/program_stop.h"
#include "game/code_lock.h"
#include "game/credits_sequence.h"
#include "game/game_context.h"
#include "game/opening_sequence.h"
#include "game/room_walk.h"
#include "game/title_screen.h"

namespace vurnu::game {
namespace {

// The stages in their one-way order; every way out is a thrown ProgramStop.
[[noreturn]] void RunStages(GameContext& game) {
  OpeningSequence(game);
  TitleScreen(game);
  RoomId start = RoomId::kTeleportHall;
  for (;;) {
    if (RoomWalk(game, start) == WalkEnd::kCredits) CreditsSequence(game);
    // The gold room: the right code leads on to the credits, T back to the corpse room.
    if (CodeLock(game) == LockEnd::kVictory) CreditsSequence(game);
    start = RoomId::kCorpseRoom;
  }
}

}  // namespace

int RunProgram(machine::Machine& machine, sound::Sound& sound, machine::HostFiles& host_files,
               const picture::DataFiles& files, Language language,
               const console::ConsoleEvents& events, console::ProgramStop* how_it_stopped) {
  GameContext game(machine, sound, host_files, files, language, events);
  console::ProgramStop stop{console::StopKind::kEnd, 0, {0}};
  try {
    RunStages(game);
  } catch (const console::ProgramStop& raised) {
    stop = raised;
  }
  if (how_it_stopped != nullptr) *how_it_stopped = stop;
  console::ClosingContext closing{machine, game.display, game.keys, [&] { sound.StopPlayer(); },
                                  [&] { sound.ConsoleBell(); }};
  return console::RunClosingSteps(stop, closing);
}

}  // namespace vurnu::game
