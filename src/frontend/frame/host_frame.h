// SPDX-License-Identifier: GPL-2.0-or-later
// The visible screen in host colours: one 0xAARRGGBB value per pixel of the mode's own size
// (640x480, 320x200, or the text mode as 640x400 black).
#pragma once

#include <cstdint>
#include <vector>

#include "frontend/frame/indexed_screen.h"

namespace vurnu::frontend {

struct HostFrame {
  int width_px = 0;
  int height_px = 0;
  std::vector<std::uint32_t> argb;
};

// Neighbouring pixel rows, from first_row down.
struct RowSpan {
  int first_row = 0;
  int row_count = 0;
  friend bool operator==(const RowSpan&, const RowSpan&) = default;
};

// Converts the rows of `rows` from colour numbers to host colours. The frame must already have
// the screen's size.
void ConvertRows(const IndexedScreen& screen, RowSpan rows, HostFrame& frame);

}  // namespace vurnu::frontend
