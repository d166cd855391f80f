// SPDX-License-Identifier: GPL-2.0-or-later
// Colours as the eye compares them: sRGB to CIE L*a*b* (D65 white), and the CIE76 colour
// difference, the plain distance in that space (about 2.3 is a just noticeable difference),
// squared: it orders colours as the difference does, without a square root.
#pragma once

#include "frontend/terminal/terminal_colours.h"

namespace vurnu::frontend {

struct Lab {
  double lightness = 0;  // L*, 0 (black) to 100 (white)
  double a = 0;          // green (-) to red (+)
  double b = 0;          // blue (-) to yellow (+)
};

Lab LabFromSrgb(Rgb8 colour);

double DeltaE76Squared(const Lab& first, const Lab& second);

}  // namespace vurnu::frontend
