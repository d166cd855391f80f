// SPDX-License-Identifier: GPL-2.0-or-later
#include "dac_colours.h"

#include <gtest/gtest.h>

namespace vurnu::picture_tool {
namespace {

// Checks the conversion of colour components between 8 bits and the DAC's 6 bits, in both
// directions and as a round trip. The cases sit on either side of rounding borders: 2 * 63 / 255
// is 0.49 and gives 0, while 3 gives 0.74 and so 1.
struct ComponentCase {
  int eight_bit;
  int six_bit;
  friend void PrintTo(const ComponentCase& c, std::ostream* out) {
    *out << "component " << c.eight_bit;
  }
};

class SixBitsTest : public ::testing::TestWithParam<ComponentCase> {};

TEST_P(SixBitsTest, RoundsToTheNearestDacStep) {
  EXPECT_EQ(SixBitsOf(static_cast<std::uint8_t>(GetParam().eight_bit)), GetParam().six_bit);
}

INSTANTIATE_TEST_SUITE_P(Components, SixBitsTest,
                         ::testing::Values(ComponentCase{0, 0}, ComponentCase{2, 0},
                                           ComponentCase{3, 1}, ComponentCase{128, 32},
                                           ComponentCase{127, 31}, ComponentCase{252, 62},
                                           ComponentCase{253, 63}, ComponentCase{255, 63}),
                         [](const auto& case_info) {
                           // Test names may hold only letters, digits and underscores, so the
                           // number gets a plain prefix.
                           return "from_" + std::to_string(case_info.param.eight_bit);
                         });

TEST(EightBitsTest, SpreadsTheDacRangeOverTheFullByte) {
  EXPECT_EQ(EightBitsOf(0), 0);
  // Exact without rounding, as 21 is a third of 63 and 85 a third of 255.
  EXPECT_EQ(EightBitsOf(21), 85);
  EXPECT_EQ(EightBitsOf(42), 170);
  EXPECT_EQ(EightBitsOf(63), 255);
  EXPECT_EQ(EightBitsOf(32), 130);  // 129.52 rounded
}

TEST(EightBitsTest, EveryDacStepSurvivesTheWayThereAndBack) {
  // DAC steps lie about 4.05 apart in 8 bits, so rounding by at most a half cannot reach a
  // neighbouring step: 32 becomes 130, and 130 * 63 / 255 = 32.1 gives 32.
  for (int v = 0; v < 64; ++v) {
    EXPECT_EQ(SixBitsOf(EightBitsOf(static_cast<std::uint8_t>(v))), v) << "component " << v;
  }
}

}  // namespace
}  // namespace vurnu::picture_tool
