// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/terminal/terminal_colours.h"

#include <array>
#include <span>

#include "frontend/terminal/cie_lab.h"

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

constexpr std::array<std::uint8_t, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};
constexpr int kFirstCubeIndex = 16;
constexpr int kFirstGreyIndex = 232;
// The 240 entries from 16 to 255. Arrays of this size are indexed from 0, so kFirstCubeIndex has
// to be added to get back to a palette number.
constexpr int kXterm256Count = 256 - kFirstCubeIndex;

template <std::size_t N>
std::array<Lab, N> LabsOf(const std::array<Rgb8, N>& colours) {
  std::array<Lab, N> labs;
  for (std::size_t i = 0; i < N; ++i) labs[i] = LabFromSrgb(colours[i]);
  return labs;
}

std::array<Rgb8, kXterm256Count> Xterm256Palette() {
  std::array<Rgb8, kXterm256Count> palette;
  for (int i = 0; i < kXterm256Count; ++i)
    palette[static_cast<std::size_t>(i)] = Xterm256Colour(kFirstCubeIndex + i);
  return palette;
}

// Where in `candidates` the colour nearest to `colour` by the CIE76 difference lies; the first
// of equals.
int NearestOf(Rgb8 colour, std::span<const Lab> candidates) {
  const Lab lab = LabFromSrgb(colour);
  int best = 0;
  // Reads the first candidate unconditionally, so the list must not be empty. The strict
  // comparison below is what lets the first of equals win.
  double best_distance = DeltaE76Squared(lab, candidates[0]);
  for (std::size_t i = 1; i < candidates.size(); ++i) {
    const double distance = DeltaE76Squared(lab, candidates[i]);
    if (distance < best_distance) {
      best = static_cast<int>(i);
      best_distance = distance;
    }
  }
  return best;
}

// The last answers for a palette, by colour: a picture repeats its colours from cell to cell.
class NearestCache {
 public:
  template <typename Find>
  int Get(Rgb8 colour, Find find) {
    const std::uint32_t key = std::uint32_t{colour.red} << 16 | std::uint32_t{colour.green} << 8 |
                              std::uint32_t{colour.blue};
    // The product wraps at 32 bits and its top 12 bits pick one of 4096 slots. Two colours may
    // share a slot; the later one then simply replaces the earlier.
    Entry& entry = entries_[(key * 2654435761u) >> (32 - kBits)];
    // The index test is needed besides the key: black has key 0, just like an unfilled entry, and
    // only index -1 tells them apart. `find` must therefore return no negative number.
    if (entry.index < 0 || entry.key != key) entry = {key, find(colour)};
    return entry.index;
  }

 private:
  static constexpr int kBits = 12;
  struct Entry {
    std::uint32_t key = 0;
    int index = -1;
  };
  std::array<Entry, std::size_t{1} << kBits> entries_;
};

}  // namespace

Rgb8 Xterm256Colour(int index) {
  // The grey ramp climbs in steps of 10: entry 232 is level 8 and entry 255 is level 238.
  if (index >= kFirstGreyIndex) {
    const auto level = static_cast<std::uint8_t>(8 + 10 * (index - kFirstGreyIndex));
    return {level, level, level};
  }
  // Base-6 digits, red first. Entry 196 gives cube 180, so the digits are 5, 0, 0 and the colour
  // is {255, 0, 0}. An index below 16 would make this negative and index outside the levels.
  const int cube = index - kFirstCubeIndex;
  return {kCubeLevels[static_cast<std::size_t>(cube / 36)],
          kCubeLevels[static_cast<std::size_t>(cube / 6 % 6)],
          kCubeLevels[static_cast<std::size_t>(cube % 6)]};
}

int NearestAnsi16(Rgb8 colour) {
  static const std::array<Lab, 16> kLabs = LabsOf(kAnsi16);
  // One cache per thread needs no lock. It must not be shared with NearestXterm256, whose answers
  // for the same colour number a different palette.
  thread_local NearestCache cache;
  return cache.Get(colour, [](Rgb8 c) { return NearestOf(c, kLabs); });
}

int NearestXterm256(Rgb8 colour) {
  static const std::array<Lab, kXterm256Count> kLabs = LabsOf(Xterm256Palette());
  thread_local NearestCache cache;
  // NearestOf counts from the first candidate, which is entry 16 of the palette.
  return cache.Get(colour, [](Rgb8 c) { return kFirstCubeIndex + NearestOf(c, kLabs); });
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
  // The bright half lies 60 above the normal one. Bright blue is 12, so it gives 90 + 4 = 94 as a
  // foreground and 100 + 4 = 104 as a background.
  const int base = (background ? 40 : 30) + (ansi >= 8 ? 60 : 0);
  return std::to_string(base + ansi % 8);
}

}  // namespace vurnu::frontend
