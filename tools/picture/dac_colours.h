// SPDX-License-Identifier: GPL-2.0-or-later
// Colour components between the PNG's 8 bits and the DAC's 6 bits.
#pragma once

#include <cstdint>

namespace vurnu::picture_tool {

// round(c * 63 / 255)
std::uint8_t SixBitsOf(std::uint8_t component_8bit);

// round(v * 255 / 63) of the low 6 bits of v, as the game shows them
std::uint8_t EightBitsOf(std::uint8_t component_6bit);

}  // namespace vurnu::picture_tool
