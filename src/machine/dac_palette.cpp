// SPDX-License-Identifier: GPL-2.0-or-later
#include "machine/dac_palette.h"

namespace vurnu::machine {

const std::array<Rgb6, 16>& Standard16ColourTable() {
  static constexpr std::array<Rgb6, 16> kTable{{
      {0, 0, 0},
      {0, 0, 42},
      {0, 42, 0},
      {0, 42, 42},
      {42, 0, 0},
      {42, 0, 42},
      {42, 21, 0},
      {42, 42, 42},
      {21, 21, 21},
      {21, 21, 63},
      {21, 63, 21},
      {21, 63, 63},
      {63, 21, 21},
      {63, 21, 63},
      {63, 63, 21},
      {63, 63, 63},
  }};
  return kTable;
}

namespace {

// One run of 24 hues from blue through magenta, red, yellow and green to cyan.
// `levels` are the component values from weakest to strongest (5 of them).
void FillHueRun(DacPalette& table, int first, const std::array<std::uint8_t, 5>& levels) {
  const std::uint8_t lo = levels[0];
  const std::uint8_t hi = levels[4];
  int index = first;
  auto put = [&](std::uint8_t r, std::uint8_t g, std::uint8_t b) { table[index++] = {r, g, b}; };
  for (int step = 0; step < 4; ++step) put(levels[step], lo, hi);  // blue -> magenta
  for (int step = 4; step > 0; --step) put(hi, lo, levels[step]);  // magenta -> red
  for (int step = 0; step < 4; ++step) put(hi, levels[step], lo);  // red -> yellow
  for (int step = 4; step > 0; --step) put(levels[step], hi, lo);  // yellow -> green
  for (int step = 0; step < 4; ++step) put(lo, hi, levels[step]);  // green -> cyan
  for (int step = 4; step > 0; --step) put(lo, levels[step], hi);  // cyan -> blue
}

DacPalette BuildVgaDefault() {
  DacPalette table{};
  const auto& standard = Standard16ColourTable();
  for (int i = 0; i < 16; ++i) table[i] = standard[i];
  static constexpr std::array<std::uint8_t, 16> kGreys{0,  5,  8,  11, 14, 17, 20, 24,
                                                       28, 32, 36, 40, 45, 50, 56, 63};
  for (int i = 0; i < 16; ++i) table[16 + i] = {kGreys[i], kGreys[i], kGreys[i]};
  // Three brightness levels (63, 28, 16 strongest), each at three saturations.
  static constexpr std::array<std::array<std::uint8_t, 5>, 9> kRuns{{
      {0, 16, 31, 47, 63},
      {31, 39, 47, 55, 63},
      {45, 49, 54, 58, 63},
      {0, 7, 14, 21, 28},
      {14, 17, 21, 24, 28},
      {20, 22, 24, 26, 28},
      {0, 4, 8, 12, 16},
      {8, 10, 12, 14, 16},
      {11, 12, 13, 15, 16},
  }};
  for (int run = 0; run < 9; ++run) FillHueRun(table, 32 + run * 24, kRuns[run]);
  // Entries 248-255 stay black.
  return table;
}

}  // namespace

const DacPalette& VgaDefault256ColourTable() {
  static const DacPalette kTable = BuildVgaDefault();
  return kTable;
}

}  // namespace vurnu::machine
