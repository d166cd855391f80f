// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/terminal/frame_painter.h"

#include "machine/cp437.h"

namespace vurnu::frontend {
namespace {

// The SGR state a cell needs; cells with equal styles share one SGR sequence.
struct Style {
  bool terminal_colours = true;
  Rgb8 foreground;
  Rgb8 background;
  bool underline = false;
  friend bool operator==(const Style&, const Style&) = default;
};

Style StyleOf(const TerminalCell& cell) {
  if (cell.terminal_colours) return {};
  return {false, cell.foreground, cell.background, cell.underline};
}

class Painter {
 public:
  Painter(std::string& out, ColourDepth depth) : out_(out), depth_(depth) {}

  void Draw(int row, int column, const TerminalCell& cell) {
    if (cursor_row_ != row || cursor_column_ != column) {
      out_ += "\x1B[" + std::to_string(row + 1) + ';' + std::to_string(column + 1) + 'H';
    }
    const Style style = StyleOf(cell);
    if (!style_known_ || style_ != style) SetStyle(style);
    machine::AppendUtf8(out_, cell.character);
    cursor_row_ = row;
    cursor_column_ = column + 1;
  }

 private:
  void SetStyle(const Style& style) {
    out_ += "\x1B[0";
    if (!style.terminal_colours) {
      out_ += ';' + SgrColour(style.foreground, depth_, false);
      out_ += ';' + SgrColour(style.background, depth_, true);
      if (style.underline) out_ += ";4";
    }
    out_ += 'm';
    style_ = style;
    style_known_ = true;
  }

  std::string& out_;
  ColourDepth depth_;
  int cursor_row_ = -1;  // unknown at the start of a frame
  int cursor_column_ = -1;
  bool style_known_ = false;  // unknown at the start of a frame
  Style style_;
};

}  // namespace

std::string PaintFrame(const TerminalFrame* previous, const TerminalFrame& next,
                       ColourDepth depth) {
  std::string out;
  const bool full = previous == nullptr || previous->size != next.size;
  if (full) out += "\x1B[0m\x1B[2J";
  Painter painter(out, depth);
  for (int row = 0; row < next.size.rows; ++row) {
    for (int column = 0; column < next.size.columns; ++column) {
      const TerminalCell& cell = next.at(row, column);
      if (full) {
        // A cleared screen already shows blanks in the terminal's colours.
        if (cell == TerminalCell{}) continue;
      } else if (cell == previous->at(row, column)) {
        continue;
      }
      painter.Draw(row, column, cell);
    }
  }
  return out;
}

}  // namespace vurnu::frontend
