// SPDX-License-Identifier: GPL-2.0-or-later
// A key script as the keyboard: each time the game waits for a key with the buffer empty it
// types the script's next line, and when the script is used up the run ends with a note on
// standard error. Beside the front-ends, which type the keys of a person.
#pragma once

#include <iosfwd>

#include "app/key_script.h"
#include "machine/machine.h"

namespace vurnu::app {

class KeyScriptInput : public machine::KeySource {
 public:
  explicit KeyScriptInput(KeyScript script) : script_(std::move(script)) {}

  bool TypeKeys(machine::Machine& machine) override;

 private:
  KeyScript script_;
};

}  // namespace vurnu::app
