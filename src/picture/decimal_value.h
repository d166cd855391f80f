// SPDX-License-Identifier: GPL-2.0-or-later
// The double nearest to a decimal number, by fast_float: the same on every host, in every
// locale, whatever the C library's own conversion does at the edges of the range, and also
// where the standard library has no floating-point from_chars (emscripten's).
#pragma once

#include <cstdint>

namespace vurnu::picture {

// digits × 10^power_of_ten, rounded to the nearest double, halves to the even neighbour, with
// gradual underflow: a value below half the smallest subnormal gives 0, one that rounds past
// the largest double gives infinity.
double DigitsTimesPowerOfTen(std::uint64_t digits, int power_of_ten);

}  // namespace vurnu::picture
