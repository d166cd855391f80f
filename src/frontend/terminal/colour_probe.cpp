// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/terminal/colour_probe.h"

#include <cstdlib>

namespace vurnu::frontend {
namespace {

// Copies the value out at once, since a later change to the environment may invalidate the pointer
// getenv returns. The null check is needed because a std::string must not be built from a null
// pointer.
std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr ? value : "";
}

}  // namespace

ColourEnvironment ProbeColourEnvironment() {
  ColourEnvironment environment;
  environment.colorterm = Environment("COLORTERM");
  environment.term = Environment("TERM");
  environment.term_program = Environment("TERM_PROGRAM");
  environment.vte_version = Environment("VTE_VERSION");
  environment.konsole_version = Environment("KONSOLE_VERSION");
  environment.wt_session = Environment("WT_SESSION");
  // Only asked when the environment leaves it open: each costs a little at start.
  if (environment.colorterm == "truecolor" || environment.colorterm == "24bit") return environment;
  // Stays unset outside tmux, so ChooseColourDepth goes straight on to terminfo and the terminal
  // names.
  if (!Environment("TMUX").empty()) environment.tmux_client_features = TmuxClientFeatures();
  if (!environment.term.empty()) environment.terminfo = TerminfoColoursOf(environment.term);
  return environment;
}

}  // namespace vurnu::frontend
