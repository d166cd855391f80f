// SPDX-License-Identifier: GPL-2.0-or-later
#include "machine/dac_palette.h"

#include <gtest/gtest.h>

namespace vurnu::machine {
namespace {

// Components are six-bit, 0 to 63. The extra parentheses around each Rgb6 keep the commas in its
// braces from splitting the macro's arguments.
TEST(DacPalette, StandardTableIsTheSixteenColours) {
  const auto& table = Standard16ColourTable();
  EXPECT_EQ(table[0], (Rgb6{0, 0, 0}));
  EXPECT_EQ(table[2], (Rgb6{0, 42, 0}));
  EXPECT_EQ(table[3], (Rgb6{0, 42, 42}));
  EXPECT_EQ(table[4], (Rgb6{42, 0, 0}));
  EXPECT_EQ(table[5], (Rgb6{42, 0, 42}));
  EXPECT_EQ(table[6], (Rgb6{42, 21, 0}));  // brown, not dark yellow
  EXPECT_EQ(table[8], (Rgb6{21, 21, 21}));
  EXPECT_EQ(table[13], (Rgb6{63, 21, 63}));
  EXPECT_EQ(table[14], (Rgb6{63, 63, 21}));
  EXPECT_EQ(table[15], (Rgb6{63, 63, 63}));
}

// Covers entries 0 to 15, the greys at 16 to 31 and the black tail at 248 to 255.
TEST(DacPalette, DefaultTableStartsWithTheStandardColoursAndTheGreyRamp) {
  const auto& table = VgaDefault256ColourTable();
  for (int i = 0; i < 16; ++i) EXPECT_EQ(table[i], Standard16ColourTable()[i]) << i;
  // The steps are uneven (5, then 3, later 4 up to 7), so the ramp is listed and not computed.
  const std::uint8_t greys[16] = {0, 5, 8, 11, 14, 17, 20, 24, 28, 32, 36, 40, 45, 50, 56, 63};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(table[16 + i], (Rgb6{greys[i], greys[i], greys[i]})) << i;
  for (int i = 248; i < 256; ++i) EXPECT_EQ(table[i], (Rgb6{0, 0, 0})) << i;
}

// The hue entries fill 32 to 247 in nine runs of 24, as 32 + 9 * 24 = 248. The cases take the
// first entry of each run, such as 32, 56 and 80, and some inside or at the end, such as 55, 103
// and 247.
TEST(DacPalette, DefaultTableHueRunsGoFromBlueThroughRedToCyan) {
  struct Case {
    int index;
    Rgb6 colour;
  };
  const Case cases[] = {
      {32, {0, 0, 63}},   {36, {63, 0, 63}},   {40, {63, 0, 0}},    {44, {63, 63, 0}},
      {48, {0, 63, 0}},   {52, {0, 63, 63}},   {55, {0, 16, 63}},   {56, {31, 31, 63}},
      {64, {63, 31, 31}}, {80, {45, 45, 63}},  {103, {45, 49, 63}}, {104, {0, 0, 28}},
      {112, {28, 0, 0}},  {128, {14, 14, 28}}, {152, {20, 20, 28}}, {176, {0, 0, 16}},
      {184, {16, 0, 0}},  {200, {8, 8, 16}},   {224, {11, 11, 16}}, {247, {11, 12, 16}},
  };
  const auto& table = VgaDefault256ColourTable();
  for (const Case& c : cases) EXPECT_EQ(table[c.index], c.colour) << c.index;
}

// Full scale must reach full scale: shifting left by two alone would turn 63 into 252, not 255.
TEST(DacPalette, SixBitComponentsScaleToEightBits) {
  EXPECT_EQ(DacComponentTo8Bit(0), 0);
  EXPECT_EQ(DacComponentTo8Bit(21), 85);
  EXPECT_EQ(DacComponentTo8Bit(42), 170);
  EXPECT_EQ(DacComponentTo8Bit(63), 255);
}

}  // namespace
}  // namespace vurnu::machine
