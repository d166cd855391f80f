// SPDX-License-Identifier: GPL-2.0-or-later
#include "machine/font.h"

#include <algorithm>
#include <cstddef>

namespace vurnu::machine {

// Picks a font by cell height and returns a view of one glyph's rows in it, which the blank test
// scans. Any height other than 16 selects the 8x8 font. 'A' (65) starts at byte 1040 of the 8x16
// font.
std::span<const std::uint8_t> GlyphRows(int cell_height_px, std::uint8_t character) {
  const std::size_t index = character;
  if (cell_height_px == 16) {
    return std::span<const std::uint8_t>(Font8x16()).subspan(index * 16, 16);
  }
  return std::span<const std::uint8_t>(Font8x8()).subspan(index * 8, 8);
}

bool IsBlankGlyph(int cell_height_px, std::uint8_t character) {
  const std::span<const std::uint8_t> rows = GlyphRows(cell_height_px, character);
  return std::all_of(rows.begin(), rows.end(), [](std::uint8_t row) { return row == 0; });
}

}  // namespace vurnu::machine
