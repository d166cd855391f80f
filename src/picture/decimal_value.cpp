// SPDX-License-Identifier: GPL-2.0-or-later
#include "picture/decimal_value.h"

#include <cstddef>
#include <cstring>
#include <limits>
#include <vector>

namespace vurnu::picture {
namespace {

// A natural number of any size, in 32-bit limbs from the least significant, without leading
// zero limbs: enough arithmetic to divide two of them bit by bit.
class BigNatural {
 public:
  explicit BigNatural(std::uint64_t value) {
    for (; value != 0; value >>= 32) limbs_.push_back(static_cast<std::uint32_t>(value));
  }

  bool IsZero() const { return limbs_.empty(); }

  int BitLength() const {
    if (limbs_.empty()) return 0;
    int bits = static_cast<int>(limbs_.size() - 1) * 32;
    for (std::uint32_t top = limbs_.back(); top != 0; top >>= 1) ++bits;
    return bits;
  }

  void MultiplyBy(std::uint32_t factor) {
    std::uint64_t carry = 0;
    for (std::uint32_t& limb : limbs_) {
      carry += std::uint64_t{limb} * factor;
      limb = static_cast<std::uint32_t>(carry);
      carry >>= 32;
    }
    if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
  }

  void ShiftLeft(int bits) {
    if (limbs_.empty() || bits == 0) return;
    const auto whole_limbs = static_cast<std::size_t>(bits / 32);
    const int rest = bits % 32;
    if (rest != 0) {
      std::uint32_t carry = 0;
      for (std::uint32_t& limb : limbs_) {
        const std::uint32_t next_carry = limb >> (32 - rest);
        limb = (limb << rest) | carry;
        carry = next_carry;
      }
      if (carry != 0) limbs_.push_back(carry);
    }
    limbs_.insert(limbs_.begin(), whole_limbs, 0);
  }

  bool LessThan(const BigNatural& other) const {
    if (limbs_.size() != other.limbs_.size()) return limbs_.size() < other.limbs_.size();
    for (std::size_t i = limbs_.size(); i-- > 0;) {
      if (limbs_[i] != other.limbs_[i]) return limbs_[i] < other.limbs_[i];
    }
    return false;
  }

  // Takes `other` away when it is not larger, and tells whether it did.
  bool SubtractIfNotLess(const BigNatural& other) {
    if (LessThan(other)) return false;
    std::int64_t borrow = 0;
    for (std::size_t i = 0; i < limbs_.size(); ++i) {
      const std::int64_t taken = i < other.limbs_.size() ? other.limbs_[i] : 0;
      std::int64_t difference = std::int64_t{limbs_[i]} - taken - borrow;
      borrow = difference < 0 ? 1 : 0;
      if (difference < 0) difference += std::int64_t{1} << 32;
      limbs_[i] = static_cast<std::uint32_t>(difference);
    }
    while (!limbs_.empty() && limbs_.back() == 0) limbs_.pop_back();
    return true;
  }

 private:
  std::vector<std::uint32_t> limbs_;
};

constexpr int kMantissaBits = 53;  // with the hidden bit
constexpr int kMinNormalExponent = -1022;
constexpr int kMaxExponent = 1023;
constexpr int kMinSubnormalExponent = -1074;
constexpr std::uint64_t kInfinityBits = 0x7FF0000000000000;
// Beyond these no digits can bring the value back into range: 1 × 10^309 is past the largest
// double, and (2^64 - 1) × 10^-343 < 1.9 × 10^-324 is below half the smallest subnormal.
constexpr int kPowerAlwaysInfinite = 309;
constexpr int kPowerAlwaysZero = -343;

void MultiplyByPowerOfTen(BigNatural& number, int power) {
  constexpr std::uint32_t kBillion = 1000000000;
  for (; power >= 9; power -= 9) number.MultiplyBy(kBillion);
  for (; power > 0; --power) number.MultiplyBy(10);
}

double FromBits(std::uint64_t bits) {
  double value = 0;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

}  // namespace

double DigitsTimesPowerOfTen(std::uint64_t digits, int power_of_ten) {
  if (digits == 0 || power_of_ten <= kPowerAlwaysZero) return 0.0;
  if (power_of_ten >= kPowerAlwaysInfinite) return std::numeric_limits<double>::infinity();

  // The value as the fraction remainder / divisor.
  BigNatural remainder(digits);
  BigNatural divisor(1);
  if (power_of_ten >= 0) {
    MultiplyByPowerOfTen(remainder, power_of_ten);
  } else {
    MultiplyByPowerOfTen(divisor, -power_of_ten);
  }

  // Scale the fraction into [1, 2): the value is then that times 2^exponent.
  int exponent = remainder.BitLength() - divisor.BitLength();
  if (exponent >= 0) {
    divisor.ShiftLeft(exponent);
  } else {
    remainder.ShiftLeft(-exponent);
  }
  if (remainder.LessThan(divisor)) {
    --exponent;
    remainder.ShiftLeft(1);
  }
  if (exponent > kMaxExponent) return std::numeric_limits<double>::infinity();

  // A subnormal keeps only the bits down to 2^-1074; below half of that nothing is left.
  const int kept_bits =
      exponent >= kMinNormalExponent ? kMantissaBits : exponent - kMinSubnormalExponent + 1;
  if (kept_bits < 0) return 0.0;

  // Long division, one bit of the quotient at a time.
  const auto next_bit = [&remainder, &divisor] {
    const bool bit = remainder.SubtractIfNotLess(divisor);
    remainder.ShiftLeft(1);
    return bit;
  };
  std::uint64_t mantissa = 0;
  for (int i = 0; i < kept_bits; ++i) mantissa = (mantissa << 1) | (next_bit() ? 1 : 0);
  const bool half = next_bit();
  const bool beyond_half = !remainder.IsZero();
  if (half && (beyond_half || (mantissa & 1) != 0)) ++mantissa;

  // A normal number's mantissa brings its hidden bit, which adds one to the biased exponent
  // field: so a mantissa rounded up to the next power of two carries into the exponent, and
  // one carried past the largest double gives the pattern of infinity.
  std::uint64_t bits = mantissa;
  if (exponent >= kMinNormalExponent) {
    bits += static_cast<std::uint64_t>(exponent + kMaxExponent - 1) << (kMantissaBits - 1);
  }
  if (bits >= kInfinityBits) bits = kInfinityBits;
  return FromBits(bits);
}

}  // namespace vurnu::picture
