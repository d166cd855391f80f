// SPDX-License-Identifier: GPL-2.0-or-later
#include "dac_colours.h"

namespace vurnu::picture_tool {

// Converts a colour component between 8 and 6 bits, rounding to the nearest by adding half the
// divisor before dividing.
std::uint8_t SixBitsOf(std::uint8_t component_8bit) {
  return static_cast<std::uint8_t>((component_8bit * 63 + 127) / 255);
}

std::uint8_t EightBitsOf(std::uint8_t component_6bit) {
  return static_cast<std::uint8_t>(((component_6bit & 63) * 255 + 31) / 63);
}

}  // namespace vurnu::picture_tool
