// SPDX-License-Identifier: GPL-2.0-or-later
#include "picture/number_text.h"

#include <cmath>
#include <limits>

#include "console/program_stop.h"
#include "machine/rounding.h"
#include "picture/call_sites.h"
#include "picture/decimal_value.h"

namespace vurnu::picture {
namespace {

constexpr std::int64_t kInt16Min = std::numeric_limits<std::int16_t>::min();
constexpr std::int64_t kInt16Max = std::numeric_limits<std::int16_t>::max();
constexpr std::int64_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kInt32Max = std::numeric_limits<std::int32_t>::max();
constexpr int kSignificantDigits = 18;
// Far beyond any exponent that still gives a number in range; keeps the sum from overflowing.
constexpr int kExponentCeiling = 100000;

[[noreturn]] void StopWith(std::uint16_t error_number) {
  console::FatalError(error_number, kReadNumberSite);
}

bool InInt16(std::int64_t value) {
  return value >= kInt16Min && value <= kInt16Max;
}

class TextScanner {
 public:
  explicit TextScanner(std::string_view text) : text_(text) {}
  char Peek() const { return position_ < text_.size() ? text_[position_] : '\0'; }
  bool AtEnd() const { return position_ >= text_.size(); }
  void Take() { ++position_; }
  bool TakeIf(char wanted) {
    if (AtEnd() || Peek() != wanted) return false;
    Take();
    return true;
  }
  std::size_t position() const { return position_; }
  char At(std::size_t position) const { return position < text_.size() ? text_[position] : '\0'; }

 private:
  std::string_view text_;
  std::size_t position_ = 0;
};

int DigitValue(char c, int radix) {
  int value = 99;
  if (c >= '0' && c <= '9') value = c - '0';
  if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
  if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
  return value < radix ? value : -1;
}

// Checks a % or & suffix; `whole32` and `value_as_read` follow the number's own rules.
void CheckSuffix(char suffix, bool whole32, std::int64_t value_as_read) {
  if (suffix == '%' && !(whole32 && InInt16(value_as_read))) StopWith(console::kTypeMismatch);
  if (suffix == '&' && !whole32) StopWith(console::kTypeMismatch);
}

std::int16_t ToResult(std::int64_t value) {
  if (!InInt16(value)) StopWith(console::kOverflow);
  return static_cast<std::int16_t>(value);
}

// &H hexadecimal, &O or a bare & octal.
std::int16_t ConvertRadixText(TextScanner& scanner) {
  scanner.Take();  // the ampersand
  int radix = 8;
  if (scanner.Peek() == 'H' || scanner.Peek() == 'h') {
    radix = 16;
    scanner.Take();
  } else if (scanner.Peek() == 'O' || scanner.Peek() == 'o') {
    scanner.Take();
  }
  bool negative = false;
  if (!scanner.TakeIf('+')) negative = scanner.TakeIf('-');

  std::uint64_t digits_value = 0;
  bool any_digit = false;
  while (!scanner.AtEnd() && DigitValue(scanner.Peek(), radix) >= 0) {
    digits_value = digits_value * static_cast<std::uint64_t>(radix) +
                   static_cast<std::uint64_t>(DigitValue(scanner.Peek(), radix));
    if (digits_value > 0xFFFFFFFFu) StopWith(console::kOverflow);
    any_digit = true;
    scanner.Take();
  }

  const std::int64_t signed_value =
      negative ? -static_cast<std::int64_t>(digits_value) : static_cast<std::int64_t>(digits_value);
  const bool whole32 = any_digit && signed_value >= kInt32Min && signed_value <= kInt32Max;

  // Without a minus sign the digits are a 16-bit pattern up to FFFFh and a 32-bit pattern above;
  // a minus sign negates in 32 bits.
  std::int64_t value = 0;
  if (negative) {
    value = static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(digits_value));
  } else if (digits_value <= 0xFFFFu) {
    value = static_cast<std::int16_t>(static_cast<std::uint16_t>(digits_value));
  } else {
    value = static_cast<std::int32_t>(static_cast<std::uint32_t>(digits_value));
  }

  const char suffix = scanner.Peek();
  CheckSuffix(suffix, whole32, value);
  // & asks for the 32-bit reading, so FFFFh stays 65,535.
  if (suffix == '&') value = signed_value;
  return ToResult(value);
}

bool IsInnerBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::int16_t ConvertDecimalText(TextScanner& scanner) {
  // Blanks anywhere between the parts of the number are passed over; `end` marks the place
  // just past the last character that belonged to it, where a suffix must stand.
  std::size_t end = scanner.position();
  const auto skip_blanks = [&scanner] {
    while (!scanner.AtEnd() && IsInnerBlank(scanner.Peek())) scanner.Take();
  };
  const auto take = [&scanner, &end] {
    scanner.Take();
    end = scanner.position();
  };

  bool negative = false;
  skip_blanks();
  if (scanner.Peek() == '+' || scanner.Peek() == '-') {
    negative = scanner.Peek() == '-';
    take();
  }

  std::uint64_t significant = 0;  // the first 18 digits after the leading zeros
  int significant_digits = 0;
  int scale = 0;  // power of ten that the significant digits are multiplied by
  bool any_digit = false;
  bool point = false;
  for (;;) {
    skip_blanks();
    const char c = scanner.Peek();
    if (c >= '0' && c <= '9') {
      any_digit = true;
      if (significant_digits == 0 && c == '0') {
        if (point) --scale;
      } else if (significant_digits < kSignificantDigits) {
        significant = significant * 10 + static_cast<std::uint64_t>(c - '0');
        ++significant_digits;
        if (point) --scale;
      } else if (!point) {
        ++scale;  // a digit beyond the 18th counts only for the magnitude
      }
      take();
    } else if (c == '.' && !point) {
      point = true;
      take();
    } else {
      break;
    }
  }

  bool exponent = false;
  int exponent_value = 0;
  const char letter = scanner.Peek();
  if (letter == 'E' || letter == 'e' || letter == 'D' || letter == 'd') {
    exponent = true;
    take();
    skip_blanks();
    bool exponent_negative = false;
    if (scanner.Peek() == '+' || scanner.Peek() == '-') {
      exponent_negative = scanner.Peek() == '-';
      take();
    }
    for (;;) {
      skip_blanks();
      const char c = scanner.Peek();
      if (c < '0' || c > '9') break;
      if (exponent_value < kExponentCeiling) exponent_value = exponent_value * 10 + (c - '0');
      take();
    }
    if (exponent_negative) exponent_value = -exponent_value;
  }

  // A number too small for a double is 0; one too large for it, an overflow.
  const double magnitude = DigitsTimesPowerOfTen(significant, scale + exponent_value);
  if (std::isinf(magnitude)) StopWith(console::kOverflow);
  const double value = negative ? -magnitude : magnitude;

  const bool whole32 = any_digit && !point && !exponent &&
                       value >= static_cast<double>(kInt32Min) &&
                       value <= static_cast<double>(kInt32Max);
  // Whole numbers within 32 bits are exact in a double, so the suffix test can use it.
  CheckSuffix(scanner.At(end), whole32, whole32 ? static_cast<std::int64_t>(value) : kInt32Max);

  // A whole number in range is exact; anything else is rounded, halves to even.
  if (std::fabs(value) > 1e6) StopWith(console::kOverflow);
  return ToResult(static_cast<std::int64_t>(machine::RoundHalfToEven(value)));
}

}  // namespace

std::int16_t ConvertNumberText(std::string_view text) {
  std::size_t start = 0;
  while (start < text.size() && IsLeadingBlank(static_cast<std::uint8_t>(text[start]))) ++start;
  TextScanner scanner(text.substr(start, kNumberTextLimit));
  if (scanner.Peek() == '&') return ConvertRadixText(scanner);
  return ConvertDecimalText(scanner);
}

}  // namespace vurnu::picture
