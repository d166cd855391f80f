#include "frontend/terminal/status_line.h"

#include "machine/cp437.h"
#include "machine/display_geometry.h"

namespace vurnu::frontend {
namespace {

constexpr Rgb8 kStatusForeground{0, 0, 0};
constexpr Rgb8 kStatusBackground{170, 170, 170};

}  // namespace

std::optional<std::string> TooSmallNote(machine::DisplayMode mode, TerminalSize size) {
  if (mode != machine::DisplayMode::kMode12) return std::nullopt;
  const machine::ModeGeometry& grid = machine::GeometryOf(mode);
  if (size.columns >= grid.columns && size.rows >= grid.rows) return std::nullopt;
  return "Enlarge the terminal to " + std::to_string(grid.columns) + "x" +
         std::to_string(grid.rows) + " to see the whole screen (now " +
         std::to_string(size.columns) + "x" + std::to_string(size.rows) + ")";
}

TerminalSize SizeAboveStatusLine(TerminalSize terminal) {
  if (terminal.rows < 2) return terminal;
  return {terminal.columns, terminal.rows - 1};
}

void AppendStatusLine(TerminalFrame& frame, std::string_view text, TerminalCharset charset) {
  const int columns = frame.size.columns;
  TerminalCell blank;
  blank.terminal_colours = false;
  blank.foreground = kStatusForeground;
  blank.background = kStatusBackground;
  frame.cells.resize(frame.cells.size() + static_cast<std::size_t>(columns), blank);
  const std::size_t row_start = static_cast<std::size_t>(frame.size.rows) * columns;
  ++frame.size.rows;
  int column = 0;
  for (std::size_t at = 0; at < text.size() && column < columns; ++column) {
    std::size_t consumed = 1;
    const std::optional<char32_t> character = machine::DecodeUtf8(text.substr(at), consumed);
    at += consumed;
    char32_t shown = character.value_or(U'?');
    // The program's own texts are ASCII; anything else shows only where the terminal has it.
    if (charset == TerminalCharset::kAscii && shown > 0x7F) shown = U'?';
    frame.cells[row_start + static_cast<std::size_t>(column)].character = shown;
  }
}

}  // namespace vurnu::frontend
