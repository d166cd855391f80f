// SPDX-License-Identifier: GPL-2.0-or-later
// The text front-end: the game's text as plain lines on standard output and keys from the
// lines typed on standard input, for dumb terminals, screen readers, serial lines and editors'
// shells. No escape sequence is written and the terminal's settings are left as they are.
#pragma once

#include <memory>

#include "frontend/frontend.h"
#include "game/language.h"

namespace vurnu::frontend {

struct TextFrontendOptions {
  // Standard input is the player's: read as lines (not when a key script is the keyboard, or
  // when redirected input is read by the game itself).
  bool read_keys = true;
  game::Language language = game::Language::kFinnish;
};

std::unique_ptr<Frontend> OpenTextFrontend(machine::Machine& machine, TextFrontendOptions options);

}  // namespace vurnu::frontend
