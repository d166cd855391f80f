// SPDX-License-Identifier: GPL-2.0-or-later
// What the game flow works with: the console services, the sound, the data files and the
// game's two string variables.
#pragma once

#include <string>

#include "console/console_events.h"
#include "console/display.h"
#include "console/key_polling.h"
#include "machine/machine.h"
#include "picture/data_files.h"
#include "sound/sound.h"

namespace vurnu::game {

struct GameContext {
  GameContext(machine::Machine& m, sound::Sound& s, const picture::DataFiles& f,
              const console::ConsoleEvents& e)
      : machine(m), sound(s), files(f), events(e), display(m, e), keys(m) {}

  machine::Machine& machine;
  sound::Sound& sound;
  const picture::DataFiles& files;
  const console::ConsoleEvents& events;
  console::Display display;
  console::KeyPolling keys;
  console::KeyString last_key;  // every result of a room's key loop
  std::string typed_code;       // every line typed at the code lock
};

}  // namespace vurnu::game
