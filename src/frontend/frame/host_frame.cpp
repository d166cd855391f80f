// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/frame/host_frame.h"

#include <algorithm>
#include <array>

namespace vurnu::frontend {
namespace {

std::uint32_t ToArgb(machine::Rgb6 c) {
  return 0xFF000000u | (std::uint32_t{machine::DacComponentTo8Bit(c.red)} << 16) |
         (std::uint32_t{machine::DacComponentTo8Bit(c.green)} << 8) |
         machine::DacComponentTo8Bit(c.blue);
}

}  // namespace

void RenderHostFrame(const machine::VideoState& video, HostFrame& frame) {
  const machine::ModeGeometry& g = video.geometry();
  frame.width_px = g.width_px;
  frame.height_px = g.height_px;
  const std::size_t pixel_count = static_cast<std::size_t>(g.width_px) * g.height_px;
  frame.argb.resize(pixel_count);
  switch (video.mode()) {
    case machine::DisplayMode::kText:
      std::fill(frame.argb.begin(), frame.argb.end(), 0xFF000000u);
      return;
    case machine::DisplayMode::kMode12: {
      std::array<std::uint32_t, 16> lookup;
      for (int i = 0; i < 16; ++i) lookup[i] = ToArgb(video.dac()[video.attribute_registers()[i]]);
      const auto& pixels = video.mode12_pixels();
      for (std::size_t i = 0; i < pixel_count; ++i) frame.argb[i] = lookup[pixels[i] & 15];
      return;
    }
    case machine::DisplayMode::kMode13: {
      std::array<std::uint32_t, 256> lookup;
      for (int i = 0; i < 256; ++i) lookup[i] = ToArgb(video.dac()[i]);
      const auto& pixels = video.segment_a000();
      for (std::size_t i = 0; i < pixel_count; ++i) frame.argb[i] = lookup[pixels[i]];
      return;
    }
  }
}

}  // namespace vurnu::frontend
