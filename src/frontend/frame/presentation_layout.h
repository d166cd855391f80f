// SPDX-License-Identifier: GPL-2.0-or-later
// Where the picture goes in a window or on a page: always a 4:3 area, letterboxed black and
// centred. The mode's pixels are first scaled nearest-neighbour to the largest whole multiple
// that fits that area, then linearly to it, so every source pixel comes out the same size and
// sharp.
#pragma once

namespace vurnu::frontend {

struct PixelRect {
  int x = 0;
  int y = 0;
  int width_px = 0;
  int height_px = 0;
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct PresentationLayout {
  int integer_scale = 1;  // the nearest-neighbour multiple of the mode's own pixels
  int intermediate_width_px = 0;
  int intermediate_height_px = 0;
  PixelRect picture;  // the 4:3 area inside the output, in output pixels
};

// `source` is the mode's size (640x480, 320x200, 640x400); `output` the renderer's size in
// physical pixels (which a HiDPI window makes larger than its size in points).
PresentationLayout PlanPresentation(int source_width_px, int source_height_px, int output_width_px,
                                    int output_height_px);

// For purists: the mode's pixels at whole multiples only, nearest-neighbour, centred in black.
// Across and down the multiples may differ, to come as near 4:3 as whole multiples go: mode 12
// the same both ways, mode 13 (whose pixels stand 1.2 times taller than wide) five across to
// six down at best, as at 1600x1200. The largest such picture that fits; when even the mode's
// own size does not fit, the picture of PlanPresentation.
PresentationLayout PlanIntegerPresentation(int source_width_px, int source_height_px,
                                           int output_width_px, int output_height_px);

// The initial window size: the largest whole multiple of 640x480 that fits `usable`, at least 1.
int FittingWindowScale(int usable_width, int usable_height);

}  // namespace vurnu::frontend
