// SPDX-License-Identifier: GPL-2.0-or-later
// The VGA colour hardware: 256 DAC entries of 6-bit components and the attribute
// palette registers that map mode 12's 16 colour numbers onto DAC entries.
#pragma once

#include <array>
#include <cstdint>

namespace vurnu::machine {

struct Rgb6 {
  std::uint8_t red;
  std::uint8_t green;
  std::uint8_t blue;
  friend bool operator==(const Rgb6&, const Rgb6&) = default;
};

using DacPalette = std::array<Rgb6, 256>;

// Attribute registers 0-15 map colour numbers, register 16 is the border.
using AttributeRegisters = std::array<std::uint8_t, 17>;

// The standard 16-colour table loaded into entries 0-15 by the switch to mode 12.
const std::array<Rgb6, 16>& Standard16ColourTable();

// The VGA BIOS default 256-colour table loaded by the switch to mode 13.
const DacPalette& VgaDefault256ColourTable();

// 6-bit DAC component to an 8-bit host component: round(v * 255 / 63).
constexpr std::uint8_t DacComponentTo8Bit(std::uint8_t component6) {
  return static_cast<std::uint8_t>(((component6 & 63) * 255 + 31) / 63);
}

}  // namespace vurnu::machine
