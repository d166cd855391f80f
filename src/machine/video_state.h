// SPDX-License-Identifier: GPL-2.0-or-later
// The emulated VGA: current mode, pixel memory, DAC and attribute registers, and the
// BIOS video services the console uses (mode set, scroll, glyph cells).
//
// Beside the pixels it keeps the text as the glyph operations drew it: a shadow of
// (character, colour) cells, and the line input's cursor. Mode 12's text is drawn only by those
// operations, so there the cells say exactly what the pixels show, and a front-end that draws
// text (the terminal) reads them instead of the pixels. In mode 13 the title picture is loaded
// into the pixels directly and is in no cell.
//
// Not thread-safe on its own: the machine's Screen guards it with its video lock.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "machine/dac_palette.h"
#include "machine/display_geometry.h"

namespace vurnu::machine {

inline constexpr std::size_t kSegmentA000Bytes = 65536;

// A text cell as the glyph operations left it. A blank cell holds a space in colour 0.
struct TextCell {
  std::uint8_t character = ' ';
  std::uint8_t colour = 0;
  friend bool operator==(const TextCell&, const TextCell&) = default;
};

// The line input's cursor: the full block (overwrite) or the lower half block (insert), drawn
// by exclusive-or over its cell in the text colour.
enum class CursorShape : std::uint8_t { kBlock, kLowerHalf };

std::uint8_t CursorGlyph(CursorShape shape);

struct InputCursor {
  int row;
  int column;
  CursorShape shape;
  std::uint8_t colour;
  friend bool operator==(const InputCursor&, const InputCursor&) = default;
};

class VideoState {
 public:
  VideoState();

  DisplayMode mode() const { return mode_; }
  const ModeGeometry& geometry() const { return GeometryOf(mode_); }

  // BIOS mode set: clears the pixel memory to colour 0 and loads the mode's palette.
  void SetMode(DisplayMode mode);

  // Mode 13's 64 KiB window at segment A000h; the first 64,000 bytes are the pixels.
  std::array<std::uint8_t, kSegmentA000Bytes>& segment_a000() { return segment_a000_; }
  const std::array<std::uint8_t, kSegmentA000Bytes>& segment_a000() const { return segment_a000_; }

  // Mode 12's 640x480 pixels, one 4-bit colour number per byte.
  std::vector<std::uint8_t>& mode12_pixels() { return mode12_pixels_; }
  const std::vector<std::uint8_t>& mode12_pixels() const { return mode12_pixels_; }

  DacPalette& dac() { return dac_; }
  const DacPalette& dac() const { return dac_; }
  AttributeRegisters& attribute_registers() { return attribute_registers_; }
  const AttributeRegisters& attribute_registers() const { return attribute_registers_; }

  // DAC port writes: index to 3C8h, then components to 3C9h (low 6 bits kept).
  void WriteDacIndexPort(std::uint8_t index);
  void WriteDacDataPort(std::uint8_t value);

  // Colour number of a pixel in the current graphics mode; 0 in the text mode.
  std::uint8_t PixelAt(int x, int y) const;

  // Glyph cell (row, column from 1): glyph pixels in `colour`, the rest colour 0.
  void DrawGlyphCell(int row, int column, std::uint8_t character, std::uint8_t colour);
  // XORs the cursor's glyph into the cell in `colour`, leaving the other pixels: drawn twice at
  // the same cell, it is gone again.
  void XorInputCursor(int row, int column, CursorShape shape, std::uint8_t colour);
  // Fills text rows first..last (from 1) with colour 0.
  void ClearTextRows(int first_row, int last_row);
  // Moves text rows first+1..last up by one row and blanks row `last`.
  void ScrollTextRowsUp(int first_row, int last_row);

  // The cell (row, column from 1) of the current mode's grid; blank in the text mode.
  const TextCell& cell(int row, int column) const;
  // The line input's cursor while its pixels are on the screen.
  const std::optional<InputCursor>& input_cursor() const { return input_cursor_; }

 private:
  void SetPixel(int x, int y, std::uint8_t colour);
  TextCell& CellAt(int row, int column);
  void ClearCells(int first_row, int last_row);
  // Calls action(x, y, set) for every pixel of a glyph cell; nothing in the text mode.
  template <typename PixelAction>
  void ForEachGlyphPixel(int row, int column, std::uint8_t character, PixelAction action);

  DisplayMode mode_ = DisplayMode::kText;
  std::array<std::uint8_t, kSegmentA000Bytes> segment_a000_{};
  std::vector<std::uint8_t> mode12_pixels_;
  DacPalette dac_{};
  AttributeRegisters attribute_registers_{};
  std::uint8_t dac_write_index_ = 0;
  int dac_write_component_ = 0;
  std::array<TextCell, kMaxTextColumns * kMaxTextRows> cells_{};
  std::optional<InputCursor> input_cursor_;
};

}  // namespace vurnu::machine
