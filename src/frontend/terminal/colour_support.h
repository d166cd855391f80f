// SPDX-License-Identifier: GPL-2.0-or-later
// How many colours the user's terminal shows, decided from what it tells about itself: the
// environment, its terminfo entry and, inside tmux, the features tmux found in the terminal
// it is attached to.
#pragma once

#include <optional>
#include <string>

#include "frontend/terminal/terminal_colours.h"

namespace vurnu::frontend {

// What terminfo says about TERM.
struct TerminfoColours {
  bool rgb = false;  // the RGB or Tc capability: 24-bit colour sequences are understood
  int colours = 0;   // the colors capability; 0 when absent
};

// Everything the choice is made from; empty strings for unset variables.
struct ColourEnvironment {
  std::string colorterm;                    // COLORTERM
  std::string term;                         // TERM
  std::string term_program;                 // TERM_PROGRAM
  std::string vte_version;                  // VTE_VERSION
  std::string konsole_version;              // KONSOLE_VERSION
  std::string wt_session;                   // WT_SESSION (Windows Terminal)
  std::optional<TerminfoColours> terminfo;  // none when TERM has no entry here
  // Inside tmux: the features of the terminal tmux is attached to ("256,RGB,title,..."),
  // empty when tmux could not say. None outside tmux.
  std::optional<std::string> tmux_client_features;
};

// 24-bit colour wherever the terminal shows it, else xterm's 256 colours where it has them,
// else the 16 ANSI colours.
ColourDepth ChooseColourDepth(const ColourEnvironment& environment);

}  // namespace vurnu::frontend
