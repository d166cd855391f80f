// SPDX-License-Identifier: GPL-2.0-or-later
// Rounding as the PC program's runtime does it: to the nearest whole number, halves to the even
// neighbour (2.5 gives 2, 3.5 gives 4), whatever the host's floating-point rounding mode is.
#pragma once

#include <cmath>

namespace vurnu::machine {

inline double RoundHalfToEven(double value) {
  const double below = std::floor(value);
  const double fraction = value - below;
  if (fraction > 0.5) return below + 1;
  if (fraction < 0.5) return below;
  return std::fmod(below, 2.0) == 0.0 ? below : below + 1;
}

}  // namespace vurnu::machine
