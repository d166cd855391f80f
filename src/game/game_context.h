// What the game flow works with: the console services and the game's two string variables.
#pragma once

#include "console/display.h"
#include "console/key_polling.h"
#include "machine/machine.h"

namespace vurnu::game {

struct GameContext {
  explicit GameContext(machine::Machine& m) : machine(m), display(m), keys(m) {}

  machine::Machine& machine;
  console::Display display;
  console::KeyPolling keys;
  console::KeyString last_key;  // every result of a room's key loop
  std::string typed_code;       // every line typed at the code lock
};

}  // namespace vurnu::game
