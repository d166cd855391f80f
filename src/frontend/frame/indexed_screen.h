// SPDX-License-Identifier: GPL-2.0-or-later
// The visible screen as colour numbers and the host colours they show, in the mode's own
// pixels (640x480, 320x200, or the text mode as 640x400 black). Copied from the machine under
// its video lock, so that converting, scaling and writing files happen after it.
#pragma once

#include <cstdint>
#include <vector>

#include "machine/video_state.h"

namespace vurnu::frontend {

struct IndexedScreen {
  int width_px = 0;
  int height_px = 0;
  // 0xAARRGGBB per colour number: 16 entries in mode 12 (through the attribute registers), 256
  // in mode 13, one (black) in the text mode.
  std::vector<std::uint32_t> palette_argb;
  std::vector<std::uint8_t> indices;  // one colour number per pixel, rows top to bottom

  std::uint8_t* row(int y) { return indices.data() + RowOffset(y); }
  const std::uint8_t* row(int y) const { return indices.data() + RowOffset(y); }
  std::size_t RowOffset(int y) const {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_px);
  }
};

// A DAC entry in host colours: components round(v * 255 / 63), opaque.
std::uint32_t DacColourToArgb(machine::Rgb6 colour);

// The palette the screen shows now. The caller holds the video lock.
void ReadScreenPalette(const machine::VideoState& video, std::vector<std::uint32_t>& palette_argb);

// Row y of the colour numbers in the video memory; nullptr in the text mode, which shows
// colour 0 everywhere. The caller holds the video lock while it reads the row.
const std::uint8_t* VideoMemoryRow(const machine::VideoState& video, int y);

// The whole screen. The caller holds the video lock.
void CopyIndexedScreen(const machine::VideoState& video, IndexedScreen& screen);

}  // namespace vurnu::frontend
