// SPDX-License-Identifier: GPL-2.0-or-later
#include "picture/decimal_value.h"

#include <fast_float/fast_float.h>

#include <array>
#include <charconv>

namespace vurnu::picture {

double DigitsTimesPowerOfTen(std::uint64_t digits, int power_of_ten) {
  // The number's syntax is the reader's own (number_text.cpp); fast_float is given the plain
  // form "<digits>e<power>" alone. Its exponent saturates, so any power gives 0 or infinity
  // where it must.
  constexpr std::size_t kDigitsRoom = 20;  // 2^64 - 1
  std::array<char, kDigitsRoom + 1 + 11> text{};
  char* const e = std::to_chars(text.data(), text.data() + kDigitsRoom, digits).ptr;
  *e = 'e';
  char* const end = std::to_chars(e + 1, text.data() + text.size(), power_of_ten).ptr;
  double value = 0;
  fast_float::from_chars(text.data(), end, value);
  return value;
}

}  // namespace vurnu::picture
