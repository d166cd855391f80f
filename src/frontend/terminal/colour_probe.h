// SPDX-License-Identifier: GPL-2.0-or-later
// Gathers what the user's terminal tells about its colours (see colour_support.h).
#pragma once

#include <optional>
#include <string>

#include "frontend/terminal/colour_support.h"

namespace vurnu::frontend {

// From this process's environment, the terminfo database and, inside tmux, tmux itself.
ColourEnvironment ProbeColourEnvironment();

// The terminfo entry of `term`; none when there is no such entry (or no terminfo library in
// this build).
std::optional<TerminfoColours> TerminfoColoursOf(const std::string& term);

// Inside tmux: the features of the terminal the tmux client is attached to, as tmux's
// client_termfeatures tells them; empty when tmux does not answer within a moment.
std::string TmuxClientFeatures();

}  // namespace vurnu::frontend
