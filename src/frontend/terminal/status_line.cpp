// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/terminal/status_line.h"

#include <algorithm>

#include "machine/cp437.h"
#include "machine/display_geometry.h"

namespace vurnu::frontend {
namespace {

constexpr Rgb8 kStatusForeground{0, 0, 0};
constexpr Rgb8 kStatusBackground{170, 170, 170};

// Unused means equal to a default cell, as BlankFrame leaves the margins. The composed screen
// turns terminal_colours off even in its blank cells, so a screen that reaches the last row counts
// as using it.
bool LastRowUnused(const TerminalFrame& frame) {
  if (frame.size.rows < 1) return false;
  const auto row = frame.cells.end() - frame.size.columns;
  return std::all_of(row, frame.cells.end(),
                     [](const TerminalCell& c) { return c == TerminalCell{}; });
}

void WriteLastRow(TerminalFrame& frame, std::string_view text, TerminalCharset charset) {
  const int columns = frame.size.columns;
  const std::size_t row_start = static_cast<std::size_t>(frame.size.rows - 1) * columns;
  std::size_t at = 0;
  for (int column = 0; column < columns; ++column) {
    TerminalCell& cell = frame.cells[row_start + static_cast<std::size_t>(column)];
    // Starting from a default cell drops whatever the screen had here, such as an underline.
    // Columns past the end of the text keep the blank and carry the bar on to the right edge.
    cell = TerminalCell{};
    cell.terminal_colours = false;
    cell.foreground = kStatusForeground;
    cell.background = kStatusBackground;
    if (at >= text.size()) continue;
    std::size_t consumed = 1;
    const std::optional<char32_t> character = machine::DecodeUtf8(text.substr(at), consumed);
    // Bytes and columns advance apart: é moves `at` by 2 but fills one cell.
    at += consumed;
    cell.character = character.value_or(U'?');
    // The program's own texts are ASCII; anything else shows only where the terminal has it.
    if (charset == TerminalCharset::kAscii && cell.character > 0x7F) cell.character = U'?';
  }
}

}  // namespace

std::optional<std::string> TooSmallNote(machine::DisplayMode mode, TerminalSize size) {
  if (mode != machine::DisplayMode::kMode12) return std::nullopt;
  const machine::ModeGeometry& grid = machine::GeometryOf(mode);
  if (size.columns >= grid.columns && size.rows >= grid.rows) return std::nullopt;
  return "Enlarge the terminal to " + std::to_string(grid.columns) + "x" +
         std::to_string(grid.rows) + " to see the whole screen (now " +
         std::to_string(size.columns) + "x" + std::to_string(size.rows) + ")";
}

TerminalFrame ComposeWithStatusLine(const machine::VideoState& video, TerminalSize size,
                                    TerminalCharset charset, std::string_view text) {
  TerminalFrame frame = ComposeFrame(video, size, charset);
  // Tests the frame's own size, not `size`: for DisplayMode::kText ComposeFrame returns a 0x0
  // frame, which has no last row to write.
  if (frame.size.rows < 2) return frame;  // no room for the screen and a line
  if (!LastRowUnused(frame)) {
    // Composed again for one row less, then given that row back. Cells are stored row by row, so
    // growing the vector by one row's width adds a row at the bottom and moves no other cell.
    frame = ComposeFrame(video, {size.columns, size.rows - 1}, charset);
    frame.cells.resize(frame.cells.size() + static_cast<std::size_t>(size.columns));
    frame.size = size;
  }
  WriteLastRow(frame, text, charset);
  return frame;
}

}  // namespace vurnu::frontend
