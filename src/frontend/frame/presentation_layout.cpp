// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/frame/presentation_layout.h"

#include <algorithm>

namespace vurnu::frontend {
namespace {

constexpr int kAspectWidth = 4;
constexpr int kAspectHeight = 3;

}  // namespace

PresentationLayout PlanPresentation(int source_width_px, int source_height_px, int output_width_px,
                                    int output_height_px) {
  PresentationLayout layout;
  // A size of 0 or less counts as 1, which keeps the arithmetic below positive.
  const int output_w = std::max(output_width_px, 1);
  const int output_h = std::max(output_height_px, 1);
  // The largest 4:3 area: full width when the output is taller than 4:3, else full height.
  int picture_w = output_w;
  // For 1920x1080 the full width would need 1440 rows, more than there are, so the height rules:
  // 1440x1080, placed at x = 240, y = 0.
  int picture_h = output_w * kAspectHeight / kAspectWidth;
  if (picture_h > output_h) {
    picture_h = output_h;
    picture_w = output_h * kAspectWidth / kAspectHeight;
  }
  // Integer division can reach 0: an output 1 wide gives a height of 1 * 3 / 4 = 0.
  picture_w = std::max(picture_w, 1);
  picture_h = std::max(picture_h, 1);
  layout.picture = {(output_w - picture_w) / 2, (output_h - picture_h) / 2, picture_w, picture_h};

  const int source_w = std::max(source_width_px, 1);
  const int source_h = std::max(source_height_px, 1);
  // 320x200 in a 1440x1080 picture allows 4 across and 5 down, so 4 is taken and the intermediate
  // is 1280x800. A picture smaller than the source still gets 1.
  layout.integer_scale = std::max(1, std::min(picture_w / source_w, picture_h / source_h));
  layout.intermediate_width_px = source_w * layout.integer_scale;
  layout.intermediate_height_px = source_h * layout.integer_scale;
  return layout;
}

PresentationLayout PlanIntegerPresentation(int source_width_px, int source_height_px,
                                           int output_width_px, int output_height_px) {
  const int source_w = std::max(source_width_px, 1);
  const int source_h = std::max(source_height_px, 1);
  // From the largest multiple down, the across multiple nearest 4:3 for each down multiple.
  for (int down = output_height_px / source_h; down >= 1; --down) {
    const int wanted_w = source_h * down * kAspectWidth / kAspectHeight;
    const int across = std::max(1, (2 * wanted_w + source_w) / (2 * source_w));  // rounded
    const int picture_w = source_w * across;
    const int picture_h = source_h * down;
    if (picture_w > output_width_px) continue;
    PresentationLayout layout;
    layout.integer_scale = down;
    layout.intermediate_width_px = picture_w;
    layout.intermediate_height_px = picture_h;
    layout.picture = {(output_width_px - picture_w) / 2, (output_height_px - picture_h) / 2,
                      picture_w, picture_h};
    return layout;
  }
  return PlanPresentation(source_width_px, source_height_px, output_width_px, output_height_px);
}

int FittingWindowScale(int usable_width, int usable_height) {
  // A usable area of 2560x1400 gives min(4, 2) = 2, a window of 1280x960.
  return std::max(1, std::min(usable_width / 640, usable_height / 480));
}

}  // namespace vurnu::frontend
