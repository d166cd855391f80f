// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/key_script_input.h"

#include <chrono>
#include <iostream>

namespace vurnu::app {

bool KeyScriptInput::TypeKeys(machine::Machine& machine) {
  if (script_.used_up()) {
    std::cerr << "vurnu: the key script is used up; ending the run\n";
    return false;
  }
  script_.TakeNextLine([&machine](const KeyScriptAction& action) {
    if (action.kind == KeyScriptAction::Kind::kWait) {
      const auto outcome = machine.Pause(std::chrono::milliseconds(action.wait_ms));
      return outcome != machine::WaitOutcome::kEndRequested;
    }
    machine.PushKey(action.key);  // a key into a full buffer is dropped, as on the PC
    return true;
  });
  return true;
}

}  // namespace vurnu::app
