// SPDX-License-Identifier: GPL-2.0-or-later
// What the game flow works with: the console services, the sound, the host's files and where
// the data files are among them, the language it speaks and the game's two string variables.
#pragma once

#include <string>

#include "console/console_events.h"
#include "console/display.h"
#include "console/key_polling.h"
#include "game/game_text.h"
#include "game/language.h"
#include "machine/cp437.h"
#include "machine/host_files.h"
#include "machine/machine.h"
#include "picture/data_files.h"
#include "sound/sound.h"

namespace vurnu::game {

struct GameContext {
  GameContext(machine::Machine& m, sound::Sound& s, machine::HostFiles& h,
              const picture::DataFiles& f, Language l, const console::ConsoleEvents& e)
      : machine(m),
        sound(s),
        host_files(h),
        files(f),
        language(l),
        events(e),
        display(m.screen(), e),
        keys(m, m.streams()) {}

  // One of the game's lines, in the language of the run.
  void PrintLine(const GameText& text) {
    display.PrintLine(machine::Utf8ToCp437(text.In(language)));
  }

  machine::Machine& machine;
  sound::Sound& sound;
  machine::HostFiles& host_files;
  const picture::DataFiles& files;
  const Language language;
  const console::ConsoleEvents& events;
  console::Display display;
  console::KeyPolling keys;
  console::KeyString last_key;  // every result of a room's key loop
  std::string typed_code;       // every line typed at the code lock
};

}  // namespace vurnu::game
