// SPDX-License-Identifier: GPL-2.0-or-later
// What the terminal should show, cell by cell: mode 12's text grid from the screen's text cells,
// or mode 13's picture in upper half blocks at 4:3, placed in a terminal of a given size.
#pragma once

#include <vector>

#include "frontend/terminal/glyph_text.h"
#include "frontend/terminal/terminal_colours.h"
#include "machine/video_state.h"

namespace vurnu::frontend {

struct TerminalCell {
  char32_t character = U' ';
  Rgb8 foreground;
  Rgb8 background;
  bool underline = false;
  bool terminal_colours = true;  // outside the picture: the terminal's own colours
  friend bool operator==(const TerminalCell&, const TerminalCell&) = default;
};

struct TerminalSize {
  int columns = 80;
  int rows = 24;
  friend bool operator==(const TerminalSize&, const TerminalSize&) = default;
};

struct TerminalFrame {
  TerminalSize size;
  std::vector<TerminalCell> cells;                     // row-major
  const TerminalCell& at(int row, int column) const {  // from 0
    return cells[static_cast<std::size_t>(row) * size.columns + column];
  }
};

// The text mode gives an empty frame (0 by 0): the terminal is the user's own then.
TerminalFrame ComposeFrame(const machine::VideoState& video, TerminalSize size,
                           TerminalCharset charset);

// Where mode 12's 30 rows start when the terminal has fewer: from the top while everything
// written fits, else as far down as keeps the last row with text in view. From 1.
int FirstGridRowShown(const std::vector<bool>& row_has_text, int terminal_rows);

// Mode 13's picture at 4:3 in half-block cells (two pixel rows per cell) fitting the terminal.
TerminalSize PictureCells(TerminalSize terminal);

}  // namespace vurnu::frontend
