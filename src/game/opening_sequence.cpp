// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/opening_sequence.h"

#include "console/program_stop.h"
#include "game/wait_for_key.h"
#include "picture/show_picture.h"

namespace vurnu::game {

void OpeningSequence(GameContext& game) {
  game.display.ClearScreen();
  game.sound.PlayMusic(kIntroTune);
  // Go on once at most five notes wait; after the foreground tune that is at once.
  while (game.sound.QueuedNotes(0) > 5) {
    const auto outcome = game.machine.WaitForPlayer([&] { return game.sound.QueuedNotes(0) <= 5; });
    if (outcome == machine::WaitOutcome::kEndRequested) console::EndProgram();
  }
  game.display.ClearScreen();
  game.display.SetDisplayMode(13);
  picture::ShowPicture(game.machine.screen(), game.host_files, game.files, picture::kTitlePicture);
  WaitForKey(game, kEnterCode);
}

}  // namespace vurnu::game
