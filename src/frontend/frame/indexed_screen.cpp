// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/frame/indexed_screen.h"

#include <algorithm>
#include <cstring>

namespace vurnu::frontend {

std::uint32_t DacColourToArgb(machine::Rgb6 colour) {
  // Each component is widened to 32 bits before it is shifted into place. Red 63, green 32, blue 0
  // become 255, 130 and 0, which gives 0xFFFF8200.
  return 0xFF000000u | (std::uint32_t{machine::DacComponentTo8Bit(colour.red)} << 16) |
         (std::uint32_t{machine::DacComponentTo8Bit(colour.green)} << 8) |
         machine::DacComponentTo8Bit(colour.blue);
}

void ReadScreenPalette(const machine::VideoState& video, std::vector<std::uint32_t>& palette_argb) {
  switch (video.mode()) {
    case machine::DisplayMode::kText:
      // One entry is enough because every index is 0 in this mode. ConvertRows() masks with the
      // size less one, so the size must stay a power of two and never be 0.
      palette_argb.assign(1, 0xFF000000u);
      return;
    case machine::DisplayMode::kMode12:
      palette_argb.resize(16);
      for (std::size_t i = 0; i < 16; ++i) {
        // Two steps: the pixel's number picks an attribute register, and that register's value
        // picks the DAC entry. A change to either one changes the palette built here.
        palette_argb[i] = DacColourToArgb(video.dac()[video.attribute_registers()[i]]);
      }
      return;
    case machine::DisplayMode::kMode13:
      palette_argb.resize(256);
      for (std::size_t i = 0; i < 256; ++i) palette_argb[i] = DacColourToArgb(video.dac()[i]);
      return;
  }
}

const std::uint8_t* VideoMemoryRow(const machine::VideoState& video, int y) {
  const auto offset =
      static_cast<std::size_t>(y) * static_cast<std::size_t>(video.geometry().width_px);
  switch (video.mode()) {
    case machine::DisplayMode::kMode12:
      return video.mode12_pixels().data() + offset;
    case machine::DisplayMode::kMode13:
      return video.segment_a000().data() + offset;
    case machine::DisplayMode::kText:
      break;
  }
  return nullptr;
}

void CopyIndexedScreen(const machine::VideoState& video, IndexedScreen& screen) {
  const machine::ModeGeometry& geometry = video.geometry();
  screen.width_px = geometry.width_px;
  screen.height_px = geometry.height_px;
  ReadScreenPalette(video, screen.palette_argb);
  const auto pixel_count =
      static_cast<std::size_t>(geometry.width_px) * static_cast<std::size_t>(geometry.height_px);
  screen.indices.resize(pixel_count);
  // Row 0 stands for the whole picture, since rows follow each other without gaps: one copy takes
  // 640 * 480 = 307200 bytes in mode 12, 320 * 200 = 64000 in mode 13.
  const std::uint8_t* pixels = VideoMemoryRow(video, 0);
  if (pixels == nullptr) {
    // resize() keeps the bytes of an earlier mode, so they are overwritten with 0, the one number
    // the text palette holds.
    std::fill(screen.indices.begin(), screen.indices.end(), std::uint8_t{0});
  } else {
    std::memcpy(screen.indices.data(), pixels, pixel_count);
  }
}

}  // namespace vurnu::frontend
