// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/screen_cells.h"

#include <array>
#include <bit>
#include <cstdio>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <utility>

#include "machine/cp437.h"
#include "machine/font.h"

namespace vurnu::testing {
namespace {

using machine::AppendUtf8;
using machine::Cp437ToUnicode;
using machine::DisplayMode;
using machine::GlyphRows;
using machine::kCellWidthPx;
using machine::ModeGeometry;
using machine::VideoState;

// Glyph patterns to characters for one cell height; printable characters win over the
// control-character glyphs where two look the same.
class GlyphIndex {
 public:
  // try_emplace keeps the first character stored for a pattern, so the order of the add calls
  // decides which of two look-alike glyphs is found: the space first, then 21h to FFh, then the
  // control codes.
  explicit GlyphIndex(int cell_height_px) : height_(cell_height_px) {
    auto add = [&](int character) {
      const auto rows = GlyphRows(height_, static_cast<std::uint8_t>(character));
      // The key is built with an explicit length, since blank rows are zero bytes that would
      // otherwise end the string early.
      index_.try_emplace(std::string(reinterpret_cast<const char*>(rows.data()), rows.size()),
                         static_cast<std::uint8_t>(character));
    };
    add(' ');
    for (int c = 0x21; c < 256; ++c) add(c);
    for (int c = 0; c < 0x20; ++c) add(c);
  }
  // `pattern` needs one byte per pixel row of this index's cell height, as PatternOf builds it.
  // The pointer leads into the index itself; null means that no glyph has exactly this shape.
  const std::uint8_t* Find(const std::string& pattern) const {
    const auto found = index_.find(pattern);
    return found == index_.end() ? nullptr : &found->second;
  }

 private:
  int height_;
  std::unordered_map<std::string, std::uint8_t> index_;
};

// Both indexes are built on the first call and last until the program ends, so the pointers Find
// returns stay valid. Any height other than 16 gets the 8-row index.
const GlyphIndex& IndexFor(int cell_height_px) {
  static const GlyphIndex k16(16);
  static const GlyphIndex k8(8);
  return cell_height_px == 16 ? k16 : k8;
}

constexpr std::uint8_t kBlockCursorGlyph = 0xDB;
constexpr std::uint8_t kLowerHalfCursorGlyph = 0xDC;
// The fixed arrays in CellPixels and NearestGlyph are sized by this, so a mode with taller cells
// needs it raised first.
constexpr int kMaxCellHeightPx = 16;

// One cell's colour numbers, row by row.
struct CellPixels {
  int height_px = 0;
  // Row after row without gaps; a cell of 8 rows uses only the front of the array.
  std::array<std::uint8_t, kMaxCellHeightPx * kCellWidthPx> colours{};
  std::uint8_t at(int dx, int dy) const { return colours[dy * kCellWidthPx + dx]; }
};

// The cell's set pixels as glyph rows into `rows`, and their one colour (0: blank); nullopt
// when the set pixels differ in colour.
std::optional<int> PatternOf(const CellPixels& pixels, std::string& rows) {
  // Clears what the previous cell left in a reused string and keeps a byte for every row, blank
  // ones too, as the index keys have.
  rows.assign(static_cast<std::size_t>(pixels.height_px), '\0');
  int colour = 0;
  for (int dy = 0; dy < pixels.height_px; ++dy) {
    std::uint8_t bits = 0;
    for (int dx = 0; dx < kCellWidthPx; ++dx) {
      const std::uint8_t pixel = pixels.at(dx, dy);
      if (pixel == 0) continue;
      if (colour == 0) colour = pixel;
      // `rows` is only partly filled at this point, so callers must test the result before they
      // use it.
      if (pixel != colour) return std::nullopt;
      // The leftmost pixel is the highest bit: pixels set at dx 0 and 3 give 80h | 10h = 90h.
      bits = static_cast<std::uint8_t>(bits | (0x80 >> dx));
    }
    rows[static_cast<std::size_t>(dy)] = static_cast<char>(bits);
  }
  return colour;
}

// The line input draws its cursor by XOR in the text colour: undoing that with each colour
// found under the cursor's shape may leave a plain glyph.
bool ExplainAsCursor(const CellPixels& pixels, const GlyphIndex& index, ScreenCell& cell) {
  // The full block is tried before the lower half, and the first explanation that leaves a known
  // glyph wins.
  for (const auto& [glyph, shape] : {std::pair{kBlockCursorGlyph, CellCursor::kBlock},
                                     std::pair{kLowerHalfCursorGlyph, CellCursor::kLowerHalf}}) {
    const auto mask = GlyphRows(pixels.height_px, glyph);
    std::array<bool, 256> tried{};
    for (int dy = 0; dy < pixels.height_px; ++dy) {
      for (int dx = 0; dx < kCellWidthPx; ++dx) {
        if ((mask[static_cast<std::size_t>(dy)] & (0x80 >> dx)) == 0) continue;
        // Where the cursor covers background, 0 XOR its colour leaves that colour itself, so the
        // cursor's colour is normally among those seen under the mask.
        const std::uint8_t cursor_colour = pixels.at(dx, dy);
        if (cursor_colour == 0 || tried[cursor_colour]) continue;
        tried[cursor_colour] = true;
        CellPixels beneath = pixels;
        for (int y = 0; y < pixels.height_px; ++y) {
          for (int x = 0; x < kCellWidthPx; ++x) {
            if ((mask[static_cast<std::size_t>(y)] & (0x80 >> x)) == 0) continue;
            // With a glyph in colour 2 under a cursor in 15, glyph pixels show 2 ^ 15 = 13 and
            // background shows 15. Undoing 15 gives 2 and 0 again; trying 13 would give 0 and 2,
            // the glyph's negative, which counts only if the font holds that shape.
            beneath.colours[y * kCellWidthPx + x] ^= cursor_colour;
          }
        }
        std::string rows;
        const auto colour = PatternOf(beneath, rows);
        // Rejects a guess that leaves several colours or nothing. The cursor's shape alone in one
        // colour does not get this far, because ReadScreenCells has already matched it as a glyph.
        if (!colour || *colour == 0) continue;
        const std::uint8_t* character = index.Find(rows);
        if (character == nullptr) continue;
        // `matched` stays false even though the glyph is known, so RowText still marks the cell.
        cell = {*character, static_cast<std::uint8_t>(*colour), false, shape};
        return true;
      }
    }
  }
  return false;
}

// Fewest differing pixels; printable characters first, as in the index.
void NearestGlyph(const CellPixels& pixels, ScreenCell& cell) {
  std::array<int, 256> colour_counts{};
  std::array<std::uint8_t, kMaxCellHeightPx> shape{};
  for (int dy = 0; dy < pixels.height_px; ++dy) {
    for (int dx = 0; dx < kCellWidthPx; ++dx) {
      const std::uint8_t pixel = pixels.at(dx, dy);
      if (pixel == 0) continue;
      ++colour_counts[pixel];
      // Any colour but 0 counts as set, so a cell of mixed colours still has one shape to compare.
      shape[static_cast<std::size_t>(dy)] |= static_cast<std::uint8_t>(0x80 >> dx);
    }
  }
  // One more than the pixels of the tallest cell, so the first glyph considered is always taken.
  int best_distance = kMaxCellHeightPx * kCellWidthPx + 1;
  auto consider = [&](int character) {
    const auto rows = GlyphRows(pixels.height_px, static_cast<std::uint8_t>(character));
    int distance = 0;
    for (int dy = 0; dy < pixels.height_px; ++dy) {
      // XOR leaves a bit for each pixel that differs: 18h against 3Ch gives 24h, a distance of 2.
      distance += std::popcount(static_cast<unsigned>(rows[static_cast<std::size_t>(dy)] ^
                                                      shape[static_cast<std::size_t>(dy)]));
    }
    // Strictly less, so on a tie the glyph considered earlier stays.
    if (distance < best_distance) {
      best_distance = distance;
      cell.character = static_cast<std::uint8_t>(character);
    }
  };
  for (int c = 0x20; c < 256; ++c) consider(c);
  for (int c = 0; c < 0x20; ++c) consider(c);
  int colour = 0;
  for (int c = 1; c < 256; ++c) {
    // Entry 0 was never counted up, so any colour present beats it. On a tie the lower colour
    // number stays.
    if (colour_counts[c] > colour_counts[colour]) colour = c;
  }
  cell.colour = static_cast<std::uint8_t>(colour);
}

}  // namespace

std::string ScreenCells::RowText(int row) const {
  std::string text;
  for (int column = 1; column <= columns; ++column) {
    const ScreenCell& cell = at(row, column);
    // An unmatched cell becomes U+FFFD even when a cursor or nearest glyph was found for it. The
    // trimming below removes only spaces, so such a cell at the end of a row still shows.
    if (!cell.matched) {
      AppendUtf8(text, 0xFFFD);
    } else {
      AppendUtf8(text, cell.character < 0x20 && cell.character != 0 ? Cp437ToUnicode(cell.character)
                       : cell.character == 0                        ? U' '
                                             : Cp437ToUnicode(cell.character));
    }
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

ScreenCells ReadScreenCells(const VideoState& video) {
  ScreenCells screen;
  if (video.mode() == DisplayMode::kText) return screen;
  const ModeGeometry& g = video.geometry();
  screen.columns = g.columns;
  screen.rows = g.rows;
  // New cells start as matched spaces in colour 0, which is why the loop can simply skip a blank
  // cell.
  screen.cells.resize(static_cast<std::size_t>(g.columns) * g.rows);
  const GlyphIndex& index = IndexFor(g.cell_height_px);
  CellPixels pixels;
  pixels.height_px = g.cell_height_px;
  std::string rows;
  for (int row = 1; row <= g.rows; ++row) {
    for (int column = 1; column <= g.columns; ++column) {
      // Rows and columns count from 1 but the vector from 0: with 80 columns, row 29 column 3 is
      // cell 28 * 80 + 2 = 2242.
      ScreenCell& cell = screen.cells[static_cast<std::size_t>(row - 1) * g.columns + column - 1];
      for (int dy = 0; dy < g.cell_height_px; ++dy) {
        for (int dx = 0; dx < kCellWidthPx; ++dx) {
          pixels.colours[dy * kCellWidthPx + dx] =
              video.PixelAt((column - 1) * kCellWidthPx + dx, (row - 1) * g.cell_height_px + dy);
        }
      }
      const auto colour = PatternOf(pixels, rows);
      if (colour && *colour == 0) continue;  // blank
      // Two kinds of cell go on without a character: one with several colours, and one with a
      // single colour whose shape is not in the font.
      const std::uint8_t* character = colour ? index.Find(rows) : nullptr;
      if (character != nullptr) {
        cell = {*character, static_cast<std::uint8_t>(*colour), true};
        continue;
      }
      // Set here because NearestGlyph fills in only the character and the colour.
      cell.matched = false;
      if (!ExplainAsCursor(pixels, index, cell)) NearestGlyph(pixels, cell);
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
    // Unmatched cells put U+FFFD in the text, so an empty text means there is no colour to report
    // either.
    if (text.empty()) continue;
    // As wide as the "%02d|" prefix of a two-digit row number, so each colour digit stands under
    // its character.
    std::string colours = "  |";
    for (int column = 1; column <= screen.columns; ++column) {
      const ScreenCell& cell = screen.at(row, column);
      // The unmatched test comes first, since such a cell usually has a colour as well. Colour 2Ah
      // shows as 'a', its low digit.
      colours += !cell.matched      ? '?'
                 : cell.colour == 0 ? '.'
                                    : "0123456789abcdef"[cell.colour & 15];
    }
    while (!colours.empty() && colours.back() == '.') colours.pop_back();
    out += colours + "\n";
  }
  return out;
}

}  // namespace vurnu::testing
