// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/frame/host_frame.h"

#include <array>

namespace vurnu::frontend {

void ConvertRows(const IndexedScreen& screen, RowSpan rows, HostFrame& frame) {
  // A whole table, so that no colour number can read past the palette; the palette sizes
  // (1, 16, 256) are powers of two, and mode 12's numbers are 4-bit.
  std::array<std::uint32_t, 256> lookup{};
  const std::size_t mask = screen.palette_argb.size() - 1;
  for (std::size_t i = 0; i < lookup.size(); ++i) lookup[i] = screen.palette_argb[i & mask];
  const auto width = static_cast<std::size_t>(screen.width_px);
  for (int y = rows.first_row; y < rows.first_row + rows.row_count; ++y) {
    const std::uint8_t* source = screen.row(y);
    std::uint32_t* target = frame.argb.data() + static_cast<std::size_t>(y) * width;
    for (std::size_t x = 0; x < width; ++x) target[x] = lookup[source[x]];
  }
}

}  // namespace vurnu::frontend
