// SPDX-License-Identifier: GPL-2.0-or-later
#include "machine/video_state.h"

#include <algorithm>
#include <cstring>

#include "machine/font.h"

namespace vurnu::machine {

std::uint8_t CursorGlyph(CursorShape shape) {
  return shape == CursorShape::kBlock ? 0xDB : 0xDC;  // full block, lower half block
}

// The object starts in text mode with each attribute register selecting the DAC entry of its own
// number. DAC entries that the standard table doesn't cover stay zero.
VideoState::VideoState() : mode12_pixels_(640 * 480, 0) {
  for (std::size_t i = 0; i < attribute_registers_.size(); ++i) {
    attribute_registers_[i] = static_cast<std::uint8_t>(i);
  }
  const auto& standard = Standard16ColourTable();
  std::copy(standard.begin(), standard.end(), dac_.begin());
}

// Both pixel stores are cleared whichever mode is entered, together with the cells and the cursor,
// so the text record agrees with the blank screen. A half-written DAC entry is abandoned too. The
// text mode leaves the palette and registers as they were, and mode 13 replaces the DAC but not
// the attribute registers.
void VideoState::SetMode(DisplayMode mode) {
  mode_ = mode;
  segment_a000_.fill(0);
  std::fill(mode12_pixels_.begin(), mode12_pixels_.end(), 0);
  dac_write_index_ = 0;
  dac_write_component_ = 0;
  cells_.fill({});
  input_cursor_.reset();
  switch (mode) {
    case DisplayMode::kMode12: {
      for (int i = 0; i < 16; ++i) attribute_registers_[i] = static_cast<std::uint8_t>(i);
      attribute_registers_[16] = 16;
      dac_[16] = {0, 0, 0};
      const auto& standard = Standard16ColourTable();
      std::copy(standard.begin(), standard.end(), dac_.begin());
      break;
    }
    case DisplayMode::kMode13:
      dac_ = VgaDefault256ColourTable();
      break;
    case DisplayMode::kText:
      break;
  }
}

// The next data write is a red component, even if the previous entry got only one or two of its
// three.
void VideoState::WriteDacIndexPort(std::uint8_t index) {
  dac_write_index_ = index;
  dac_write_component_ = 0;
}

// Each write takes effect at once, without waiting for the full triple. After index 5, the values
// 70, 0, 63 set entry 5 to red 6 (70 & 63), green 0 and blue 63, and the next write goes to the
// red of entry 6.
void VideoState::WriteDacDataPort(std::uint8_t value) {
  Rgb6& entry = dac_[dac_write_index_];
  const auto component = static_cast<std::uint8_t>(value & 63);
  switch (dac_write_component_) {
    case 0:
      entry.red = component;
      break;
    case 1:
      entry.green = component;
      break;
    default:
      entry.blue = component;
      break;
  }
  if (++dac_write_component_ == 3) {
    dac_write_component_ = 0;
    ++dac_write_index_;  // wraps from 255 to 0 as the hardware does
  }
}

// Coordinates count from 0 and aren't checked, so the caller keeps them inside the mode's picture.
// Pixel (10, 2) is byte 1290 in mode 12 and byte 650 in mode 13.
std::uint8_t VideoState::PixelAt(int x, int y) const {
  switch (mode_) {
    case DisplayMode::kMode12:
      return mode12_pixels_[static_cast<std::size_t>(y) * 640 + x];
    case DisplayMode::kMode13:
      return segment_a000_[static_cast<std::size_t>(y) * 320 + x];
    case DisplayMode::kText:
      break;
  }
  return 0;
}

void VideoState::SetPixel(int x, int y, std::uint8_t colour) {
  if (mode_ == DisplayMode::kMode12) {
    // Mode 12 keeps four bits of the colour, while mode 13 stores the whole byte.
    mode12_pixels_[static_cast<std::size_t>(y) * 640 + x] = colour & 15;
  } else if (mode_ == DisplayMode::kMode13) {
    segment_a000_[static_cast<std::size_t>(y) * 320 + x] = colour;
  }
}

// Row and column count from 1: with cells 8 wide and 16 high, row 2, column 3 starts at pixel (16,
// 16). The action also gets the glyph's unset pixels, so the caller decides whether the background
// is painted or left.
template <typename PixelAction>
void VideoState::ForEachGlyphPixel(int row, int column, std::uint8_t character,
                                   PixelAction action) {
  if (mode_ == DisplayMode::kText) return;
  const ModeGeometry& g = geometry();
  const auto rows = GlyphRows(g.cell_height_px, character);
  const int x0 = (column - 1) * kCellWidthPx;
  const int y0 = (row - 1) * g.cell_height_px;
  for (int dy = 0; dy < g.cell_height_px; ++dy) {
    for (int dx = 0; dx < kCellWidthPx; ++dx) {
      action(x0 + dx, y0 + dy, (rows[dy] & (0x80 >> dx)) != 0);
    }
  }
}

void VideoState::DrawGlyphCell(int row, int column, std::uint8_t character, std::uint8_t colour) {
  if (mode_ == DisplayMode::kText) return;
  ForEachGlyphPixel(row, column, character,
                    [&](int x, int y, bool set) { SetPixel(x, y, set ? colour : 0); });
  // The colour is recorded even for a space, so a space drawn in colour 7 isn't equal to a blank
  // TextCell, though it looks the same.
  CellAt(row, column) = {character, colour};
  // The whole cell is painted: a cursor in it is gone.
  if (input_cursor_ && input_cursor_->row == row && input_cursor_->column == column) {
    // If the record stayed, the next identical XorInputCursor call would draw the cursor but note
    // it as erased.
    input_cursor_.reset();
  }
}

void VideoState::XorInputCursor(int row, int column, CursorShape shape, std::uint8_t colour) {
  if (mode_ == DisplayMode::kText) return;
  // Over text of colour 7, a cursor of colour 7 turns glyph pixels to 0 and background pixels to
  // 7; the second pass turns them back. The text cell isn't touched, so it still names the
  // character underneath.
  ForEachGlyphPixel(row, column, CursorGlyph(shape), [&](int x, int y, bool set) {
    if (set) SetPixel(x, y, static_cast<std::uint8_t>(PixelAt(x, y) ^ colour));
  });
  const InputCursor drawn{row, column, shape, colour};
  // Only an exact repeat counts as erasing. A different place, shape or colour replaces the record
  // while the old cursor's pixels stay, so the caller erases the old one first.
  if (input_cursor_ == drawn) {
    input_cursor_.reset();
  } else {
    input_cursor_ = drawn;
  }
}

// The stride is kMaxTextColumns in every mode, not the mode's own column count, so the same row
// and column name the same cell whatever the mode.
const TextCell& VideoState::cell(int row, int column) const {
  return cells_[static_cast<std::size_t>(row - 1) * kMaxTextColumns +
                static_cast<std::size_t>(column - 1)];
}

TextCell& VideoState::CellAt(int row, int column) {
  return cells_[static_cast<std::size_t>(row - 1) * kMaxTextColumns +
                static_cast<std::size_t>(column - 1)];
}

// Touches the cells alone; pixels and cursor are left to the caller. Rows 3 to 4 cover the range
// from 2 to 4 times kMaxTextColumns, its end excluded.
void VideoState::ClearCells(int first_row, int last_row) {
  std::fill(cells_.begin() + static_cast<std::ptrdiff_t>(first_row - 1) * kMaxTextColumns,
            cells_.begin() + static_cast<std::ptrdiff_t>(last_row) * kMaxTextColumns, TextCell{});
}

void VideoState::ClearTextRows(int first_row, int last_row) {
  if (mode_ == DisplayMode::kText || last_row < first_row) return;
  ClearCells(first_row, last_row);
  if (input_cursor_ && input_cursor_->row >= first_row && input_cursor_->row <= last_row) {
    input_cursor_.reset();
  }
  const ModeGeometry& g = geometry();
  const std::ptrdiff_t y_begin = std::ptrdiff_t{first_row - 1} * g.cell_height_px;
  const std::ptrdiff_t y_end = std::ptrdiff_t{last_row} * g.cell_height_px;
  if (mode_ == DisplayMode::kMode12) {
    std::fill(mode12_pixels_.begin() + y_begin * 640, mode12_pixels_.begin() + y_end * 640, 0);
  } else {
    std::fill(segment_a000_.begin() + y_begin * 320, segment_a000_.begin() + y_end * 320, 0);
  }
}

// Pixels, cells and cursor move in step, so the text record still matches the screen afterwards.
// With first_row equal to last_row nothing moves and that row is just blanked.
void VideoState::ScrollTextRowsUp(int first_row, int last_row) {
  if (mode_ == DisplayMode::kText || last_row < first_row) return;
  const ModeGeometry& g = geometry();
  const std::size_t stride = static_cast<std::size_t>(g.width_px);
  std::uint8_t* base = mode_ == DisplayMode::kMode12 ? mode12_pixels_.data() : segment_a000_.data();
  // Both modes hold one byte per pixel, so a text row is width times cell height: 640 * 16 =
  // 10,240 bytes for 16-line cells in mode 12.
  const std::size_t row_bytes = stride * g.cell_height_px;
  std::uint8_t* first = base + static_cast<std::size_t>(first_row - 1) * row_bytes;
  const std::size_t moved_rows = static_cast<std::size_t>(last_row - first_row);
  // Source and destination overlap when more than one row moves, so memcpy wouldn't do.
  std::memmove(first, first + row_bytes, moved_rows * row_bytes);
  std::memset(first + moved_rows * row_bytes, 0, row_bytes);

  const auto first_cell =
      cells_.begin() + static_cast<std::ptrdiff_t>(first_row - 1) * kMaxTextColumns;
  // Copying forwards is right here because the destination lies before the source.
  std::copy(first_cell + kMaxTextColumns,
            first_cell + static_cast<std::ptrdiff_t>(last_row - first_row + 1) * kMaxTextColumns,
            first_cell);
  // The copy leaves the last row's old cells in place, a duplicate of the row above until they are
  // blanked.
  ClearCells(last_row, last_row);
  // The cursor's pixels move with its row; on the first row they scroll away.
  if (input_cursor_ && input_cursor_->row >= first_row && input_cursor_->row <= last_row) {
    if (input_cursor_->row == first_row) {
      input_cursor_.reset();
    } else {
      --input_cursor_->row;
    }
  }
}

}  // namespace vurnu::machine
