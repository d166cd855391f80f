// SPDX-License-Identifier: GPL-2.0-or-later
// The VGA ROM fonts of code page 437: 256 glyphs of 8x16 (modes 12 and text) and 8x8 (mode 13).
// Each glyph is one byte per pixel row, the leftmost pixel in the high bit.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace vurnu::machine {

inline constexpr int kGlyphCount = 256;

const std::array<std::uint8_t, kGlyphCount * 16>& Font8x16();
const std::array<std::uint8_t, kGlyphCount * 8>& Font8x8();

// The rows of one glyph in the font of the given cell height (16 or 8).
std::span<const std::uint8_t> GlyphRows(int cell_height_px, std::uint8_t character);

// True for the glyphs that set no pixel (the space, 00h, FFh): a cell holding one is blank.
bool IsBlankGlyph(int cell_height_px, std::uint8_t character);

}  // namespace vurnu::machine
