// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/wait_for_key.h"

namespace vurnu::game {

void WaitForKey(GameContext& game, std::uint8_t code) {
  const console::KeyString wanted = console::KeyStringOf(code);
  console::BeginInputWait(game.events);
  for (;;) {
    const console::KeyString key = game.keys.PollKey();
    if (console::ExactlyEqual(key, wanted)) return;
    // Where the original polled without pause, block until the next key can arrive.
    if (key.empty()) game.keys.WaitForKeyAvailable();
  }
}

}  // namespace vurnu::game
