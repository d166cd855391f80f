// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/shadow_check.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "machine/font.h"
#include "support/screen_cells.h"

namespace vurnu::testing {
namespace {

using machine::VideoState;

// The colour number the cell's shadow says pixel (dx, dy) of the cell has.
std::uint8_t ShadowPixel(const VideoState& video, int row, int column, int dx, int dy) {
  const machine::ModeGeometry& g = video.geometry();
  const machine::TextCell& cell = video.cell(row, column);
  const auto bit = static_cast<std::uint8_t>(0x80 >> dx);
  const auto glyph = machine::GlyphRows(g.cell_height_px, cell.character);
  // Pixels the glyph leaves unset belong to the cell too and must be 0, so stray pixels in the
  // background are found as well.
  std::uint8_t colour = (glyph[static_cast<std::size_t>(dy)] & bit) != 0 ? cell.colour : 0;
  const auto& cursor = video.input_cursor();
  if (cursor && cursor->row == row && cursor->column == column) {
    const auto mark = machine::GlyphRows(g.cell_height_px, machine::CursorGlyph(cursor->shape));
    // XOR as on the screen: a block cursor in 15 over a solid block in 15 expects 15 ^ 15 = 0,
    // blank pixels.
    if ((mark[static_cast<std::size_t>(dy)] & bit) != 0) colour ^= cursor->colour;
  }
  return static_cast<std::uint8_t>(colour & 15);
}

// Reads the whole screen back for the sake of one cell, which is affordable because it runs only
// once a disagreement has been found.
std::string Describe(const VideoState& video, int row, int column) {
  const machine::TextCell& cell = video.cell(row, column);
  const ScreenCell read = ReadScreenCells(video).at(row, column);
  const auto& cursor = video.input_cursor();
  const bool cursor_here = cursor && cursor->row == row && cursor->column == column;
  char text[200];
  std::snprintf(text, sizeof text,
                "row %d column %d: the cell holds %02Xh in colour %d%s, the pixels read as %02Xh "
                "in colour %d%s",
                row, column, cell.character, cell.colour, cursor_here ? " under the cursor" : "",
                read.character, read.colour, read.matched ? "" : " (no single glyph)");
  return text;
}

}  // namespace

std::string ShadowDisagreement(const VideoState& video) {
  if (video.mode() != machine::DisplayMode::kMode12) return {};
  const machine::ModeGeometry& g = video.geometry();
  // Goes cell by cell, not along pixel lines, so the cell reported is the first in reading order.
  for (int row = 1; row <= g.rows; ++row) {
    for (int column = 1; column <= g.columns; ++column) {
      for (int dy = 0; dy < g.cell_height_px; ++dy) {
        for (int dx = 0; dx < machine::kCellWidthPx; ++dx) {
          // For row 28, column 6 and dx 3, dy 0 in cells 16 pixels high, this is x = 5 * 8 + 3 =
          // 43 and y = 27 * 16 = 432.
          const int x = (column - 1) * machine::kCellWidthPx + dx;
          const int y = (row - 1) * g.cell_height_px + dy;
          if (video.PixelAt(x, y) != ShadowPixel(video, row, column, dx, dy)) {
            return Describe(video, row, column);
          }
        }
      }
    }
  }
  return {};
}

void ShadowCheck::OnScreenChanged() {
  // Counted before the early return, so checks() includes the changes that come after a failure.
  ++checks_;
  if (failed_) return;
  const std::string disagreement = ShadowDisagreement(screen_.video());
  if (disagreement.empty()) return;
  // ADD_FAILURE lets the test run on, and the same wrong pixel could otherwise be reported again
  // at every later change.
  failed_ = true;
  ADD_FAILURE() << "after screen change " << checks_ << ", " << disagreement;
}

}  // namespace vurnu::testing
