// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/terminal/terminal_colours.h"

#include <array>
#include <string_view>

namespace vurnu::frontend {
namespace {

// ANSI colour order (black, red, green, yellow, blue, magenta, cyan, white), in VGA colours.
constexpr std::array<Rgb8, 16> kAnsi16 = {{
    {0, 0, 0},
    {170, 0, 0},
    {0, 170, 0},
    {170, 85, 0},
    {0, 0, 170},
    {170, 0, 170},
    {0, 170, 170},
    {170, 170, 170},
    {85, 85, 85},
    {255, 85, 85},
    {85, 255, 85},
    {255, 255, 85},
    {85, 85, 255},
    {255, 85, 255},
    {85, 255, 255},
    {255, 255, 255},
}};

constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};

int DistanceSquared(Rgb8 a, Rgb8 b) {
  const int red = a.red - b.red;
  const int green = a.green - b.green;
  const int blue = a.blue - b.blue;
  // Weighted roughly as the eye sees differences.
  return 2 * red * red + 4 * green * green + 3 * blue * blue;
}

int NearestCubeLevel(int component) {
  int best = 0;
  for (int i = 1; i < 6; ++i) {
    const int d = component - kCubeLevels[i];
    const int best_d = component - kCubeLevels[best];
    if (d * d < best_d * best_d) best = i;
  }
  return best;
}

}  // namespace

ColourDepth ColourDepthFrom(const char* colorterm, const char* term) {
  const std::string_view ct = colorterm != nullptr ? colorterm : "";
  if (ct == "truecolor" || ct == "24bit") return ColourDepth::kTrueColour;
  const std::string_view t = term != nullptr ? term : "";
  if (t.find("256color") != std::string_view::npos) return ColourDepth::k256;
  return ColourDepth::k16;
}

int NearestAnsi16(Rgb8 colour) {
  int best = 0;
  for (int i = 1; i < 16; ++i) {
    if (DistanceSquared(colour, kAnsi16[i]) < DistanceSquared(colour, kAnsi16[best])) best = i;
  }
  return best;
}

int NearestXterm256(Rgb8 colour) {
  const int r = NearestCubeLevel(colour.red);
  const int g = NearestCubeLevel(colour.green);
  const int b = NearestCubeLevel(colour.blue);
  const Rgb8 cube{static_cast<std::uint8_t>(kCubeLevels[r]),
                  static_cast<std::uint8_t>(kCubeLevels[g]),
                  static_cast<std::uint8_t>(kCubeLevels[b])};
  const int average = (colour.red + colour.green + colour.blue) / 3;
  const int grey_index = std::min(23, std::max(0, (average - 8 + 5) / 10));
  const auto grey_level = static_cast<std::uint8_t>(8 + 10 * grey_index);
  const Rgb8 grey{grey_level, grey_level, grey_level};
  if (DistanceSquared(colour, grey) < DistanceSquared(colour, cube)) return 232 + grey_index;
  return 16 + 36 * r + 6 * g + b;
}

std::string SgrColour(Rgb8 colour, ColourDepth depth, bool background) {
  switch (depth) {
    case ColourDepth::kTrueColour:
      return std::string(background ? "48;2;" : "38;2;") + std::to_string(colour.red) + ';' +
             std::to_string(colour.green) + ';' + std::to_string(colour.blue);
    case ColourDepth::k256:
      return std::string(background ? "48;5;" : "38;5;") + std::to_string(NearestXterm256(colour));
    case ColourDepth::k16:
      break;
  }
  const int ansi = NearestAnsi16(colour);
  const int base = (background ? 40 : 30) + (ansi >= 8 ? 60 : 0);
  return std::to_string(base + ansi % 8);
}

}  // namespace vurnu::frontend
