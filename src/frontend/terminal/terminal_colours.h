// SPDX-License-Identifier: GPL-2.0-or-later
// The colours a terminal can show and the SGR parameters that ask for a colour.
#pragma once

#include <cstdint>
#include <string>

namespace vurnu::frontend {

struct Rgb8 {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const Rgb8&, const Rgb8&) = default;
};

enum class ColourDepth { kTrueColour, k256, k16 };

// SGR parameters (without ESC [ and m) for a foreground or background colour.
std::string SgrColour(Rgb8 colour, ColourDepth depth, bool background);

// The perceptually nearest (CIE76 in L*a*b*) of the 16 ANSI colours (0-7 normal, 8-15
// bright), taken as the VGA shows them.
int NearestAnsi16(Rgb8 colour);
// The perceptually nearest entry of xterm's 6x6x6 cube or grey ramp (16-255); the first 16,
// which every terminal colours its own way, are left out.
int NearestXterm256(Rgb8 colour);
// The colour xterm shows for entry 16-255 of its palette.
Rgb8 Xterm256Colour(int index);

}  // namespace vurnu::frontend
