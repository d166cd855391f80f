// SPDX-License-Identifier: GPL-2.0-or-later
// The display modes the emulated VGA offers and their fixed geometry.
#pragma once

#include <cstddef>
#include <cstdint>

namespace vurnu::machine {

// Mode numbers as the game passes them; 0 is the start-up text mode.
enum class DisplayMode : std::uint8_t { kText = 0, kMode12 = 12, kMode13 = 13 };

struct ModeGeometry {
  int width_px;
  int height_px;
  int columns;
  int rows;
  int cell_height_px;  // glyph cells are always 8 pixels wide
  int highest_colour;  // highest colour number a glyph may use
};

inline constexpr int kCellWidthPx = 8;
// The largest text grid of the modes, mode 12's.
inline constexpr std::size_t kMaxTextColumns = 80;
inline constexpr std::size_t kMaxTextRows = 30;

// The start-up text mode is 80x25 cells of 8x16; it is shown black.
inline constexpr ModeGeometry kTextGeometry{640, 400, 80, 25, 16, 15};
inline constexpr ModeGeometry kMode12Geometry{640, 480, 80, 30, 16, 15};
inline constexpr ModeGeometry kMode13Geometry{320, 200, 40, 25, 8, 255};

constexpr const ModeGeometry& GeometryOf(DisplayMode mode) {
  switch (mode) {
    case DisplayMode::kMode12:
      return kMode12Geometry;
    case DisplayMode::kMode13:
      return kMode13Geometry;
    case DisplayMode::kText:
      break;
  }
  return kTextGeometry;
}

}  // namespace vurnu::machine
