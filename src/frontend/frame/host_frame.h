// SPDX-License-Identifier: GPL-2.0-or-later
// The visible screen in host colours: one 0xAARRGGBB value per pixel of the mode's own size
// (640x480, 320x200, or the text mode as 640x400 black).
#pragma once

#include <cstdint>
#include <vector>

#include "machine/video_state.h"

namespace vurnu::frontend {

struct HostFrame {
  int width_px = 0;
  int height_px = 0;
  std::vector<std::uint32_t> argb;
};

// Converts the screen; the caller holds the machine's video lock.
void RenderHostFrame(const machine::VideoState& video, HostFrame& frame);

}  // namespace vurnu::frontend
