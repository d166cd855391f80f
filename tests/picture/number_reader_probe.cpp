// SPDX-License-Identifier: GPL-2.0-or-later
// Prints what the number reader makes of a large fixed set of cases, one line each, so that two
// builds of it (native and WebAssembly) can be compared line for line:
//   s DIGITS POWER BITS     DigitsTimesPowerOfTen(DIGITS, POWER) as the double's bit pattern
//   t TEXT N... eERROR      the numbers ReadNumber reads from TEXT, then the stop that ends it
// Where the standard library converts decimal text to double itself, each scaling is also held
// against its from_chars; a difference goes to standard error and fails the run.
// Usage: vurnu_number_reader_probe OUTPUT_FILE
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "console/program_stop.h"
#include "picture/decimal_value.h"
#include "picture/read_number.h"
#include "support/memory_files.h"

namespace vurnu::picture {
namespace {

// SplitMix64: the same numbers from the same seed on every host.
class CaseGenerator {
 public:
  std::uint64_t Next() {
    state_ += 0x9E3779B97F4A7C15;
    std::uint64_t mixed = state_;
    mixed = (mixed ^ (mixed >> 30)) * 0xBF58476D1CE4E5B9;
    mixed = (mixed ^ (mixed >> 27)) * 0x94D049BB133111EB;
    return mixed ^ (mixed >> 31);
  }
  // A number in [0, bound), for bounds far below 2^64 (the bias is of no concern here).
  std::uint64_t Below(std::uint64_t bound) { return Next() % bound; }
  char Digit() { return static_cast<char>('0' + Below(10)); }
  template <std::size_t size>
  std::string_view OneOf(const std::string_view (&choices)[size]) {
    return choices[Below(size)];
  }

 private:
  std::uint64_t state_ = 0x766F75726E75;  // any fixed seed
};

std::uint64_t BitsOf(double value) {
  std::uint64_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  return bits;
}

class Probe {
 public:
  explicit Probe(std::FILE* output) : output_(output) {}
  ~Probe() { Flush(); }
  Probe(const Probe&) = delete;
  Probe& operator=(const Probe&) = delete;

  void Scaling(std::uint64_t digits, int power) {
    const std::uint64_t bits = BitsOf(DigitsTimesPowerOfTen(digits, power));
    char line[80];
    std::snprintf(line, sizeof line, "s %llu %d %016llx\n", static_cast<unsigned long long>(digits),
                  power, static_cast<unsigned long long>(bits));
    Write(line);
    CheckAgainstLibrary(digits, power, bits);
  }

  void Text(std::string_view text) {
    Write("t ");
    WriteEscaped(text);
    MemoryByteSource file(
        std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    try {
      // Every item takes at least one byte, so the end of the file comes before this ends.
      for (std::size_t item = 0; item <= text.size(); ++item) {
        const std::int16_t number = ReadNumber(file);
        Write(" ");
        Write(std::to_string(number));
      }
    } catch (const console::ProgramStop& stop) {
      Write(" e");
      Write(std::to_string(stop.error_number));
    }
    Write("\n");
  }

  int mismatches() const { return mismatches_; }

 private:
  // from_chars gives a double where it is in range; out of range it leaves the value alone,
  // which this code takes as infinity for a power of ten from 0 up and as 0 below.
  void CheckAgainstLibrary([[maybe_unused]] std::uint64_t digits, [[maybe_unused]] int power,
                           [[maybe_unused]] std::uint64_t bits) {
#ifdef __cpp_lib_to_chars
    const std::string written = std::to_string(digits) + "e" + std::to_string(power);
    double library = 0;
    const auto parsed = std::from_chars(written.data(), written.data() + written.size(), library);
    if (parsed.ec == std::errc::result_out_of_range) {
      library = power >= 0 && digits != 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    if (BitsOf(library) == bits) return;
    if (++mismatches_ <= 20) {
      std::fprintf(stderr, "%s: from_chars gives %016llx, DigitsTimesPowerOfTen %016llx\n",
                   written.c_str(), static_cast<unsigned long long>(BitsOf(library)),
                   static_cast<unsigned long long>(bits));
    }
#endif
  }

  void WriteEscaped(std::string_view text) {
    for (const char c : text) {
      const auto byte = static_cast<unsigned char>(c);
      if (byte > ' ' && byte < 0x7F && c != '\\') {
        buffer_.push_back(c);
      } else {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
        buffer_ += escaped;
      }
    }
  }

  void Write(std::string_view text) {
    buffer_ += text;
    if (buffer_.size() >= (1u << 20)) Flush();
  }

  void Flush() {
    std::fwrite(buffer_.data(), 1, buffer_.size(), output_);
    buffer_.clear();
  }

  std::FILE* output_;
  std::string buffer_;
  int mismatches_ = 0;
};

// Digit strings of every length up to 19, edges of the double's range among them, each scaled
// by every power of ten from past the underflow to past the overflow.
void ProbeScalings(Probe& probe, CaseGenerator& generator) {
  std::vector<std::uint64_t> digit_strings = {1,
                                              2,
                                              3,
                                              5,
                                              9,
                                              10,
                                              49,
                                              123456789,
                                              999999999999999999,  // 18 nines, the reader's most
                                              4503599627370496,
                                              9007199254740991,
                                              9007199254740992,  // 2^52, 2^53 - 1, 2^53
                                              9007199254740993,
                                              9007199254740995,
                                              18014398509481985,  // ties at 2^53 and 2^54
                                              17976931348623157,
                                              17976931348623158,
                                              17976931348623159,  // the largest double
                                              22250738585072011,
                                              22250738585072014,  // the smallest normal
                                              4940656458412465,
                                              2470328229206232,
                                              2470328229206233,  // the smallest subnormal
                                              24703282292062327,
                                              24703282292062328,
                                              std::numeric_limits<std::uint64_t>::max()};
  for (int i = 0; i < 380; ++i) {
    const auto length = 1 + generator.Below(19);
    std::uint64_t digits = 1 + generator.Below(9);
    for (std::uint64_t d = 1; d < length; ++d) digits = digits * 10 + generator.Below(10);
    digit_strings.push_back(digits);
  }
  for (const std::uint64_t digits : digit_strings) {
    for (int power = -360; power <= 330; ++power) probe.Scaling(digits, power);
  }

  // Exact ties between two doubles: digits × 10^power = (k × 5^power) × 2^(j + power) with
  // k × 5^power odd and of 54 bits; and the digits one either side of each tie.
  std::uint64_t five_to_the_power = 1;
  for (int power = 0; power <= 22; ++power, five_to_the_power *= 5) {
    const std::uint64_t low =
        ((std::uint64_t{1} << 53) + five_to_the_power - 1) / five_to_the_power;
    const std::uint64_t high = ((std::uint64_t{1} << 54) - 1) / five_to_the_power;
    for (int pick = 0; pick < 40; ++pick) {
      std::uint64_t k = low + generator.Below(high - low + 1);
      if (k % 2 == 0) k = k < high ? k + 1 : k - 1;  // 5^power is odd
      for (std::uint64_t digits = k; digits < 1000000000000000000; digits *= 2) {
        for (const std::uint64_t nearby : {digits - 1, digits, digits + 1}) {
          probe.Scaling(nearby, power);
        }
      }
    }
  }
}

// Whole palette texts: items of every form the reader knows, and some it does not, between
// the separators it divides them at.
std::string RandomItem(CaseGenerator& generator) {
  static constexpr std::string_view kBlanks[] = {"", "", "", " ", "\t", "\n", "\r"};
  static constexpr std::string_view kSigns[] = {"", "", "+", "-"};
  static constexpr std::string_view kExponentLetters[] = {"E", "e", "D", "d"};
  static constexpr std::string_view kSuffixes[] = {"", "", "", "%", "&", "!", "#", "x"};
  static constexpr std::string_view kRadixPrefixes[] = {"&H", "&h", "&O", "&o", "&"};
  static constexpr char kHexDigits[] = "0123456789ABCDEFabcdefG";
  std::string item(generator.OneOf(kBlanks));
  if (generator.Below(5) == 0) {
    item += generator.OneOf(kRadixPrefixes);
    item += generator.OneOf(kSigns);
    for (auto n = generator.Below(10); n > 0; --n) item += kHexDigits[generator.Below(23)];
  } else {
    item += generator.OneOf(kSigns);
    item += generator.OneOf(kBlanks);
    // Mostly numbers that fit, some with more digits than a double holds.
    const auto some_digits = [&generator] {
      return generator.Below(4) == 0 ? generator.Below(24) : generator.Below(5);
    };
    const auto leading_zeros = generator.Below(4) == 0 ? generator.Below(30) : 0;
    item.append(static_cast<std::size_t>(leading_zeros), '0');
    for (auto n = some_digits(); n > 0; --n) item += generator.Digit();
    if (generator.Below(2) == 0) {
      item += '.';
      for (auto n = some_digits(); n > 0; --n) item += generator.Digit();
    }
    item += generator.OneOf(kBlanks);
    if (generator.Below(3) == 0) {
      item += generator.OneOf(kExponentLetters);
      item += generator.OneOf(kSigns);
      item += generator.OneOf(kBlanks);
      item.append(static_cast<std::size_t>(generator.Below(3) == 0 ? generator.Below(6) : 0), '0');
      for (auto n = generator.Below(4); n > 0; --n) item += generator.Digit();
    }
  }
  item += generator.OneOf(kSuffixes);
  return item;
}

void ProbeTexts(Probe& probe, CaseGenerator& generator) {
  static constexpr std::string_view kSeparators[] = {",", "\r\n", " ", "  ,  ", "\n", "\x1A"};
  for (int i = 0; i < 100000; ++i) {
    std::string text = RandomItem(generator);
    for (auto more = generator.Below(4); more > 0; --more) {
      text += generator.OneOf(kSeparators);
      text += RandomItem(generator);
    }
    probe.Text(text);
  }
}

}  // namespace
}  // namespace vurnu::picture

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FILE\n", argv[0]);
    return 2;
  }
  std::FILE* output = std::fopen(argv[1], "wb");
  if (output == nullptr) {
    std::perror(argv[1]);
    return 1;
  }
  int mismatches = 0;
  {
    vurnu::picture::Probe probe(output);
    vurnu::picture::CaseGenerator generator;
    vurnu::picture::ProbeScalings(probe, generator);
    vurnu::picture::ProbeTexts(probe, generator);
    mismatches = probe.mismatches();
  }
  if (std::fclose(output) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  if (mismatches > 0) {
    std::fprintf(stderr, "%d scalings differ from from_chars\n", mismatches);
    return 1;
  }
  return 0;
}
