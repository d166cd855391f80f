// SPDX-License-Identifier: GPL-2.0-or-later
// What the screen shows, pixel by pixel, worked out from the machine's own registers (a pixel's
// colour number, through the attribute registers in mode 12, to the DAC): the reference the
// frame and snapshot tests compare with.
#pragma once

#include <cstdint>
#include <vector>

#include "machine/video_state.h"

namespace vurnu::frontend::testing {

// The DAC entry a pixel shows; black in the text mode.
inline machine::Rgb6 ShownDacColour(const machine::VideoState& video, int x, int y) {
  const std::uint8_t colour = video.PixelAt(x, y);
  switch (video.mode()) {
    case machine::DisplayMode::kMode12:
      return video.dac()[video.attribute_registers()[colour & 15]];
    case machine::DisplayMode::kMode13:
      return video.dac()[colour];
    default:
      return {0, 0, 0};
  }
}

// 0xFFRRGGBB per pixel, rows top to bottom, components round(v * 255 / 63).
inline std::vector<std::uint32_t> ShownArgb(const machine::VideoState& video) {
  std::vector<std::uint32_t> argb;
  for (int y = 0; y < video.geometry().height_px; ++y) {
    for (int x = 0; x < video.geometry().width_px; ++x) {
      const machine::Rgb6 c = ShownDacColour(video, x, y);
      argb.push_back(0xFF000000u | std::uint32_t{machine::DacComponentTo8Bit(c.red)} << 16 |
                     std::uint32_t{machine::DacComponentTo8Bit(c.green)} << 8 |
                     machine::DacComponentTo8Bit(c.blue));
    }
  }
  return argb;
}

}  // namespace vurnu::frontend::testing
