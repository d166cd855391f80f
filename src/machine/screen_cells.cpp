/*
 * Recovers text from the pixels of a graphics mode. ReadScreenCells turns each cell's non-zero
 * pixels into a bit pattern and looks it up in an index built from the font, giving a grid of
 * characters and colours. RowText makes UTF-8 of one row of that grid, and DescribeScreen prints
 * the mode, the rows and their colours. Only pixels are consulted, not the cells VideoState keeps
 * beside them, so a picture shows up here as unmatched cells wherever it forms no glyph.
 */
#include "machine/screen_cells.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "machine/cp437.h"
#include "machine/font.h"

namespace vurnu::machine {
namespace {

// Glyph patterns to characters for one cell height; printable characters win over the
// control-character glyphs where two look the same.
class GlyphIndex {
 public:
  explicit GlyphIndex(int cell_height_px) : height_(cell_height_px) {
    auto add = [&](int character) {
      const auto rows = GlyphRows(height_, static_cast<std::uint8_t>(character));
      index_.try_emplace(std::string(reinterpret_cast<const char*>(rows.data()), rows.size()),
                         static_cast<std::uint8_t>(character));
    };
    // try_emplace keeps the first character entered for a pattern, so the order of these calls
    // settles ties: 0x20 to 0xFF go in before 0 to 0x1F.
    add(' ');
    for (int c = 0x21; c < 256; ++c) add(c);
    for (int c = 0; c < 0x20; ++c) add(c);
  }
  // Null when no glyph has this pattern. The pointer leads into the map, which nothing changes
  // after construction.
  const std::uint8_t* Find(const std::string& pattern) const {
    const auto found = index_.find(pattern);
    return found == index_.end() ? nullptr : &found->second;
  }

 private:
  int height_;
  std::unordered_map<std::string, std::uint8_t> index_;
};

// Both indexes are built on the first call and kept for the rest of the run. A height other than
// 16 gets the 8-row index.
const GlyphIndex& IndexFor(int cell_height_px) {
  static const GlyphIndex k16(16);
  static const GlyphIndex k8(8);
  return cell_height_px == 16 ? k16 : k8;
}

}  // namespace

std::string ScreenCells::RowText(int row) const {
  std::string text;
  for (int column = 1; column <= columns; ++column) {
    const ScreenCell& cell = at(row, column);
    if (!cell.matched) {
      AppendUtf8(text, 0xFFFD);
    } else {
      AppendUtf8(text, cell.character < 0x20 && cell.character != 0 ? Cp437ToUnicode(cell.character)
                       : cell.character == 0                        ? U' '
                                             : Cp437ToUnicode(cell.character));
    }
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  // With the trailing spaces gone a blank row is the empty string, which DescribeScreen tests to
  // leave out its colour line.
  return text;
}

ScreenCells ReadScreenCells(const VideoState& video) {
  ScreenCells screen;
  if (video.mode() == DisplayMode::kText) return screen;
  const ModeGeometry& g = video.geometry();
  screen.columns = g.columns;
  screen.rows = g.rows;
  screen.cells.resize(static_cast<std::size_t>(g.columns) * g.rows);
  const GlyphIndex& index = IndexFor(g.cell_height_px);
  std::string pattern(static_cast<std::size_t>(g.cell_height_px), '\0');
  for (int row = 1; row <= g.rows; ++row) {
    for (int column = 1; column <= g.columns; ++column) {
      ScreenCell& cell = screen.cells[static_cast<std::size_t>(row - 1) * g.columns + column - 1];
      // -1 until the first non-zero pixel, whose colour then stands for the whole cell.
      int colour = -1;
      bool single_colour = true;
      for (int dy = 0; dy < g.cell_height_px; ++dy) {
        std::uint8_t bits = 0;
        for (int dx = 0; dx < kCellWidthPx; ++dx) {
          const std::uint8_t pixel =
              video.PixelAt((column - 1) * kCellWidthPx + dx, (row - 1) * g.cell_height_px + dy);
          if (pixel == 0) continue;
          if (colour < 0) colour = pixel;
          if (pixel != colour) single_colour = false;
          // The leftmost pixel is the top bit: pixels 0 and 7 set give 0x81.
          bits = static_cast<std::uint8_t>(bits | (0x80 >> dx));
        }
        pattern[static_cast<std::size_t>(dy)] = static_cast<char>(bits);
      }
      if (colour < 0) continue;  // blank
      // A glyph has one colour, so a cell of mixed colours is unmatched even if its shape fits.
      const std::uint8_t* character = single_colour ? index.Find(pattern) : nullptr;
      if (character == nullptr) {
        cell = {'?', static_cast<std::uint8_t>(colour), false};
      } else {
        cell = {*character, static_cast<std::uint8_t>(colour), true};
      }
    }
  }
  return screen;
}

std::string DescribeScreen(const VideoState& video) {
  const ScreenCells screen = ReadScreenCells(video);
  std::string out;
  if (video.mode() == DisplayMode::kText) return "text mode\n";
  out += "mode " + std::to_string(static_cast<int>(video.mode())) + "\n";
  for (int row = 1; row <= screen.rows; ++row) {
    char number[16];
    std::snprintf(number, sizeof number, "%02d|", row);
    const std::string text = screen.RowText(row);
    out += number + text + "\n";
    if (text.empty()) continue;
    std::string colours = "  |";
    for (int column = 1; column <= screen.columns; ++column) {
      const ScreenCell& cell = screen.at(row, column);
      // Only the low four bits show: colour 0x1F prints as f.
      colours += !cell.matched      ? '?'
                 : cell.colour == 0 ? '.'
                                    : "0123456789abcdef"[cell.colour & 15];
    }
    while (!colours.empty() && colours.back() == '.') colours.pop_back();
    out += colours + "\n";
  }
  return out;
}

}  // namespace vurnu::machine
