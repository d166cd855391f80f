// SPDX-License-Identifier: GPL-2.0-or-later
// Turning one item of a text file into the signed 16-bit number the game stores.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vurnu::picture {

// Only this many characters, from the first one that is not a leading blank, make the number.
inline constexpr std::size_t kNumberTextLimit = 255;

// Spaces, tabs and line feeds before a number are passed over.
constexpr bool IsLeadingBlank(std::uint8_t byte) {
  return byte == ' ' || byte == '\t' || byte == '\n';
}

// The number an item's text stands for. Stops the program at kReadNumberSite with error 6
// (overflow) or 13 (a % or & suffix that does not fit the number).
std::int16_t ConvertNumberText(std::string_view text);

}  // namespace vurnu::picture
