// SPDX-License-Identifier: GPL-2.0-or-later
#include "picture/decimal_value.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <ostream>

namespace vurnu::picture {
namespace {

struct ScalingCase {
  std::uint64_t digits;
  int power_of_ten;
  std::uint64_t bits;  // of the nearest double
};

void PrintTo(const ScalingCase& c, std::ostream* out) {
  *out << c.digits << "e" << c.power_of_ten;
}

class ScalingDigits : public ::testing::TestWithParam<ScalingCase> {};

TEST_P(ScalingDigits, GivesTheNearestDouble) {
  const double value = DigitsTimesPowerOfTen(GetParam().digits, GetParam().power_of_ten);
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  EXPECT_EQ(bits, GetParam().bits) << std::hex << "got " << bits << ", wanted " << GetParam().bits;
}

INSTANTIATE_TEST_SUITE_P(
    DecimalValue, ScalingDigits,
    ::testing::Values(
        // Exact, and rounded to the nearest.
        ScalingCase{1, 0, 0x3FF0000000000000}, ScalingCase{1, -1, 0x3FB999999999999A},
        ScalingCase{1, 23, 0x44B52D02C7E14AF6}, ScalingCase{1, -310, 0x000012688B70E62B},
        ScalingCase{18446744073709551615u, 0, 0x43F0000000000000},
        // Ties go to the even neighbour.
        ScalingCase{9007199254740993, 0, 0x4340000000000000},
        ScalingCase{9007199254740995, 0, 0x4340000000000002},
        // The top of the range: the largest double, and past it infinity.
        ScalingCase{17976931348623157, 292, 0x7FEFFFFFFFFFFFFF},
        ScalingCase{17976931348623158, 292, 0x7FEFFFFFFFFFFFFF},
        ScalingCase{17976931348623159, 292, 0x7FF0000000000000},
        ScalingCase{1, 308, 0x7FE1CCF385EBC8A0}, ScalingCase{1, 309, 0x7FF0000000000000},
        // The bottom: the smallest normal, the subnormals, and below half the smallest 0.
        ScalingCase{22250738585072014, -324, 0x0010000000000000},
        ScalingCase{22250738585072011, -324, 0x000FFFFFFFFFFFFF},
        ScalingCase{4940656458412465, -339, 0x0000000000000001},
        ScalingCase{2470328229206233, -339, 0x0000000000000001},
        ScalingCase{2470328229206232, -339, 0}, ScalingCase{1, -400, 0},
        ScalingCase{18446744073709551615u, -343, 0}, ScalingCase{0, 5, 0}));

}  // namespace
}  // namespace vurnu::picture
