// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/terminal/terminal_frame.h"

#include <algorithm>
#include <array>
#include <optional>

#include "machine/font.h"

namespace vurnu::frontend {
namespace {

using machine::VideoState;

constexpr char32_t kUpperHalfBlock = U'\u2580';

Rgb8 HostColour(machine::Rgb6 colour) {
  return {machine::DacComponentTo8Bit(colour.red), machine::DacComponentTo8Bit(colour.green),
          machine::DacComponentTo8Bit(colour.blue)};
}

TerminalFrame BlankFrame(TerminalSize size) {
  TerminalFrame frame;
  frame.size = size;
  // Cells that no composer writes stay default ones. PaintFrame skips those after clearing, so the
  // margins keep the terminal's own colours.
  frame.cells.resize(static_cast<std::size_t>(size.columns) * size.rows);
  return frame;
}

// What a text cell shows: blank glyphs and colour 0 as the fill, the line input's cursor over
// a blank cell as its own glyph, and over a glyph as that glyph inverted (block) or underlined
// (lower half block).
struct ShownCell {
  std::uint8_t character = ' ';
  std::uint8_t colour = 0;  // 0: blank
  std::optional<machine::CursorShape> cursor_over_glyph;
};

ShownCell ShownCellAt(const VideoState& video, int row, int column) {
  const machine::TextCell& cell = video.cell(row, column);
  const int cell_height_px = video.geometry().cell_height_px;
  ShownCell shown;
  // A glyph without visible pixels is treated like colour 0, so it neither counts as text when
  // rows are chosen nor takes the cursor as an overlay.
  if (cell.colour != 0 && !machine::IsBlankGlyph(cell_height_px, cell.character)) {
    shown.character = cell.character;
    shown.colour = cell.colour;
  }
  const auto& cursor = video.input_cursor();
  if (cursor && cursor->row == row && cursor->column == column && cursor->colour != 0) {
    if (shown.colour == 0) {
      shown.character = machine::CursorGlyph(cursor->shape);
      shown.colour = cursor->colour;
    } else {
      shown.cursor_over_glyph = cursor->shape;
    }
  }
  return shown;
}

TerminalFrame ComposeTextGrid(const VideoState& video, TerminalSize size, TerminalCharset charset) {
  TerminalFrame frame = BlankFrame(size);
  const machine::ModeGeometry& g = video.geometry();
  auto colour_of = [&](std::uint8_t number) {
    // Two lookups, as on the VGA: the colour number picks an attribute register, whose value picks
    // the DAC entry. The mask keeps the number within 0-15.
    return HostColour(video.dac()[video.attribute_registers()[number & 15]]);
  };
  const Rgb8 fill = colour_of(0);

  // The whole grid is scanned before anything is drawn, because the first row shown depends on the
  // lowest row in use. Going through ShownCellAt makes a visible cursor on an otherwise empty row
  // count as text. Grid rows and columns start at 1, the vector at 0.
  std::vector<bool> row_has_text(static_cast<std::size_t>(g.rows));
  for (int row = 1; row <= g.rows; ++row) {
    for (int column = 1; column <= g.columns; ++column) {
      if (ShownCellAt(video, row, column).colour != 0) {
        row_has_text[static_cast<std::size_t>(row - 1)] = true;
      }
    }
  }
  const int first_row = FirstGridRowShown(row_has_text, size.rows);
  const int shown_rows = std::min(size.rows, g.rows - first_row + 1);
  const int shown_columns = std::min(size.columns, g.columns);
  // Centres the screen; an odd spare row or column goes to the bottom or right. A terminal
  // narrower than the grid gets a margin of 0 and loses the rightmost columns.
  const int top = (size.rows - shown_rows) / 2;
  const int left = (size.columns - shown_columns) / 2;

  for (int r = 0; r < shown_rows; ++r) {
    for (int c = 0; c < shown_columns; ++c) {
      const ShownCell cell = ShownCellAt(video, first_row + r, 1 + c);
      TerminalCell& out = frame.cells[static_cast<std::size_t>(top + r) * size.columns + left + c];
      out.terminal_colours = false;
      out.character = cell.colour == 0 ? U' ' : TerminalCharacter(cell.character, charset);
      // A blank cell takes the fill as its foreground too, so blanks compare equal whatever colour
      // their hidden glyph had, and PaintFrame has no reason to redraw them.
      out.foreground = cell.colour == 0 ? fill : colour_of(cell.colour);
      out.background = fill;
      // An empty optional equals no shape, so cells without a cursor over a glyph pass both tests
      // unchanged.
      if (cell.cursor_over_glyph == machine::CursorShape::kBlock) {
        std::swap(out.foreground, out.background);
      } else if (cell.cursor_over_glyph == machine::CursorShape::kLowerHalf) {
        out.underline = true;
      }
    }
  }
  return frame;
}

// The average colour of the source pixels a picture cell's half covers.
Rgb8 AverageColour(const VideoState& video, const std::array<Rgb8, 256>& palette, int x0, int x1,
                   int y0, int y1) {
  // Plain int is wide enough: even all 320x200 pixels at 255 add up to 16,320,000.
  int red = 0;
  int green = 0;
  int blue = 0;
  int count = 0;
  const auto& pixels = video.segment_a000();
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const Rgb8 colour = palette[pixels[static_cast<std::size_t>(y) * 320 + x]];
      red += colour.red;
      green += colour.green;
      blue += colour.blue;
      ++count;
    }
  }
  // Adding half the count rounds to nearest: a sum of 5 over 2 pixels gives (5 + 1) / 2 = 3. The
  // division needs at least one pixel, which `span` in ComposePicture sees to.
  return {static_cast<std::uint8_t>((red + count / 2) / count),
          static_cast<std::uint8_t>((green + count / 2) / count),
          static_cast<std::uint8_t>((blue + count / 2) / count)};
}

TerminalFrame ComposePicture(const VideoState& video, TerminalSize size, TerminalCharset charset) {
  TerminalFrame frame = BlankFrame(size);
  std::array<Rgb8, 256> palette;
  // Converted once per frame, so that the averaging only has to look colours up for each pixel.
  for (int i = 0; i < 256; ++i) palette[static_cast<std::size_t>(i)] = HostColour(video.dac()[i]);
  const machine::ModeGeometry& g = video.geometry();
  const TerminalSize cells = PictureCells(size);
  const int top = (size.rows - cells.rows) / 2;
  const int left = (size.columns - cells.columns) / 2;
  const int pixel_rows = cells.rows * 2;
  // The source range that one of `count` equal parts covers. With 200 source rows over 48 halves,
  // part 0 is 0-4, part 1 is 4-8 and part 2 is 8-12, ends excluded, so neighbours meet without a
  // gap. Where there are more parts than pixels, the minimum length of one repeats a pixel instead
  // of leaving the range empty.
  auto span = [](int index, int count, int source) {
    const int from = index * source / count;
    return std::pair{from, std::max(from + 1, (index + 1) * source / count)};
  };
  for (int r = 0; r < cells.rows; ++r) {
    const auto [top_y0, top_y1] = span(2 * r, pixel_rows, g.height_px);
    const auto [bottom_y0, bottom_y1] = span(2 * r + 1, pixel_rows, g.height_px);
    for (int c = 0; c < cells.columns; ++c) {
      const auto [x0, x1] = span(c, cells.columns, g.width_px);
      const Rgb8 upper = AverageColour(video, palette, x0, x1, top_y0, top_y1);
      const Rgb8 lower = AverageColour(video, palette, x0, x1, bottom_y0, bottom_y1);
      TerminalCell& out = frame.cells[static_cast<std::size_t>(top + r) * size.columns + left + c];
      out.terminal_colours = false;
      // Equal halves can share the one-colour path because the mix leaves them as they are: (2v +
      // 1) / 2 is v in integer division.
      if (charset == TerminalCharset::kAscii || upper == lower) {
        // Without the half block each cell shows one colour.
        const Rgb8 mixed{static_cast<std::uint8_t>((upper.red + lower.red + 1) / 2),
                         static_cast<std::uint8_t>((upper.green + lower.green + 1) / 2),
                         static_cast<std::uint8_t>((upper.blue + lower.blue + 1) / 2)};
        out.character = U' ';
        out.foreground = mixed;
        out.background = mixed;
      } else {
        // The glyph covers the top half in the foreground colour and leaves the bottom half to the
        // background, so one cell carries two pixels.
        out.character = kUpperHalfBlock;
        out.foreground = upper;
        out.background = lower;
      }
    }
  }
  return frame;
}

}  // namespace

int FirstGridRowShown(const std::vector<bool>& row_has_text, int terminal_rows) {
  const int grid_rows = static_cast<int>(row_has_text.size());
  if (terminal_rows >= grid_rows) return 1;
  // Stays 0 when no row has text; the row needed is then 1 and the window starts at the top.
  int last_with_text = 0;
  for (int row = grid_rows; row >= 1; --row) {
    if (row_has_text[static_cast<std::size_t>(row - 1)]) {
      last_with_text = row;
      break;
    }
  }
  // One row below the text stays in view: the line input's cursor stands there.
  const int last_needed = std::min(grid_rows, last_with_text + 1);
  // Scrolls just far enough to bring the last needed row to the bottom. With 30 grid rows, text
  // down to row 28 and 24 terminal rows, row 29 is needed and the window starts at 29 - 24 + 1 =
  // 6.
  return std::max(1, last_needed - terminal_rows + 1);
}

TerminalSize PictureCells(TerminalSize terminal) {
  // A cell is about twice as tall as wide, so its two half blocks are square pixels.
  const int rows = std::max(1, terminal.rows);
  const int columns = std::max(1, terminal.columns);
  // Eight columns to three rows make a 4:3 picture. An 80x24 terminal is limited by its height and
  // gets 64x24 cells; a 60x30 one would need 80 columns, so its width decides and it gets 60x22.
  if (rows * 8 / 3 <= columns) return {std::max(1, rows * 8 / 3), rows};
  return {columns, std::max(1, columns * 3 / 8)};
}

TerminalFrame ComposeFrame(const VideoState& video, TerminalSize size, TerminalCharset charset) {
  switch (video.mode()) {
    case machine::DisplayMode::kMode12:
      return ComposeTextGrid(video, size, charset);
    case machine::DisplayMode::kMode13:
      return ComposePicture(video, size, charset);
    case machine::DisplayMode::kText:
      break;
  }
  // Nothing is composed for DisplayMode::kText. Callers must expect a frame without cells here,
  // whatever `size` they asked for.
  return TerminalFrame{{0, 0}, {}};
}

}  // namespace vurnu::frontend
