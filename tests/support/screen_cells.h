// SPDX-License-Identifier: GPL-2.0-or-later
// Reads a graphics screen back as text cells by matching each glyph cell against the font: the
// tests' own reading of what the game drew, from the pixels alone, independent of the text cells
// the screen keeps beside them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "machine/video_state.h"

namespace vurnu::testing {

// The line input's cursor: a block (DBh) or a lower half block (DCh) drawn by exclusive-or.
enum class CellCursor : std::uint8_t { kNone, kBlock, kLowerHalf };

struct ScreenCell {
  std::uint8_t character = ' ';
  std::uint8_t colour = 0;  // the glyph's colour; 0 for a blank cell
  bool matched = true;      // false: the cell holds no single-coloured glyph of the font
  // For an unmatched cell: the XOR cursor over a glyph, when that explains the cell;
  // `character` and `colour` then name the glyph beneath it. Any other unmatched cell names
  // the glyph nearest its shape and its most common colour.
  CellCursor cursor = CellCursor::kNone;
  friend bool operator==(const ScreenCell&, const ScreenCell&) = default;
};

struct ScreenCells {
  int columns = 0;
  int rows = 0;
  std::vector<ScreenCell> cells;                     // row-major, rows * columns
  const ScreenCell& at(int row, int column) const {  // from 1, as the text cursor counts
    return cells[static_cast<std::size_t>(row - 1) * columns + (column - 1)];
  }
  // One row's characters as UTF-8, trailing blanks removed; unmatched cells read as U+FFFD.
  std::string RowText(int row) const;
};

// Empty (0 by 0) in the text mode.
ScreenCells ReadScreenCells(const machine::VideoState& video);

// The screen as text for golden files: per row its number, its text, and under any row with
// text the colour of every cell as one hex digit ('.' for blank, '?' unmatched; mode 13 gives
// the low digit of the colour).
std::string DescribeScreen(const machine::VideoState& video);

}  // namespace vurnu::testing
