// SPDX-License-Identifier: GPL-2.0-or-later
#include "picture/read_number.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "picture/block_reader.h"
#include "picture/buffered_byte_source.h"
#include "picture/call_sites.h"
#include "picture/number_text.h"
#include "stop_matchers.h"
#include "support/case_name.h"
#include "support/memory_files.h"

namespace vurnu::picture {
namespace {

using testing::FatalErrorOf;

// Checks how text becomes 16-bit numbers, from dividing a byte stream into items, through
// converting one item, to reading through a buffer from a host that splits or fails reads. ReadAll
// calls ReadNumber until it stops and appends the negated error number, so one vector comparison
// covers both the numbers and how the text ends. Conversion cases call ConvertNumberText directly
// and encode a stop the same way. Bytes only views the text, which must outlive the sources built
// on it.
std::span<const std::uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The numbers a text gives, read one after another until the reader stops; the stop's error
// number ends the list as a negative value.
std::vector<int> ReadAll(std::string_view text) {
  MemoryByteSource file(Bytes(text));
  std::vector<int> numbers;
  try {
    // The bound ends the loop even if the reader never stops; the list then has 1000 numbers and
    // no stop, and matches no row.
    for (int i = 0; i < 1000; ++i) numbers.push_back(ReadNumber(file));
  } catch (const console::ProgramStop& stop) {
    numbers.push_back(-static_cast<int>(stop.error_number));
  }
  return numbers;
}

// Negated as ReadAll does it, so a row that expects a real negative number should not use one of
// these values.
constexpr int kEnd = -console::kInputPastEndOfFile;
constexpr int kOverflow = -console::kOverflow;
constexpr int kTypeMismatch = -console::kTypeMismatch;

struct ItemCase {
  const char* name;
  // A view rather than a C string, so that NulDropped can hold a NUL. Its literal is split after
  // \0 because \02 would be a single octal escape.
  std::string_view text;
  std::vector<int> numbers;  // ending with the stop that follows them
  friend void PrintTo(const ItemCase& c, std::ostream* out) { *out << c.name; }
};

class DividingIntoItems : public ::testing::TestWithParam<ItemCase> {};

TEST_P(DividingIntoItems, GivesTheEntriesInOrder) {
  EXPECT_EQ(ReadAll(GetParam().text), GetParam().numbers);
}

using namespace std::string_view_literals;

// A line feed is dropped, together with one carriage return right after it, so "1\n\r2" reads as
// 12 while the second return in "1\n\r\r2" ends the item. Spaces around a comma belong to that one
// separator. A comma directly before a line end leaves an empty item, which counts as 0.
INSTANTIATE_TEST_SUITE_P(
    PaletteText, DividingIntoItems,
    ::testing::Values(ItemCase{"OnePerCrLfLine", "1\r\n2\r\n3\r\n", {1, 2, 3, kEnd}},
                      ItemCase{"Commas", "1,2,3", {1, 2, 3, kEnd}},
                      ItemCase{"RunsOfSpaces", "1   2     3", {1, 2, 3, kEnd}},
                      ItemCase{"CommaWithSpacesAround", "1 , 2  ,  3", {1, 2, 3, kEnd}},
                      ItemCase{"SpacesBeforeLineEnd", "1  \r\n2", {1, 2, kEnd}},
                      ItemCase{"EmptyLineGivesZero", "1\r\n\r\n2\r\n", {1, 0, 2, kEnd}},
                      ItemCase{"TrailingCommaGivesZero", "1,2,3,\r\n4\r\n", {1, 2, 3, 0, 4, kEnd}},
                      ItemCase{"CommaAtStart", ",5", {0, 5, kEnd}},
                      ItemCase{"LineFeedsJoinNumbers", "12\n34\n", {1234, kEnd}},
                      ItemCase{"LineFeedLinesOverflow", "100\n200\n", {kOverflow}},
                      ItemCase{"TabJoinsNumbers", "1\t2", {12, kEnd}},
                      ItemCase{"CrAfterLineFeedDropped", "1\n\r2\r\n3", {12, 3, kEnd}},
                      ItemCase{"SecondCrAfterLineFeedEnds", "1\n\r\r2", {1, 2, kEnd}},
                      ItemCase{"CrWithoutLineFeed", "1\r2", {1, 2, kEnd}},
                      ItemCase{"LoneLineFeedItem", "\n5", {5, kEnd}},
                      ItemCase{"NulDropped",
                               "1\0"
                               "2,3"sv,
                               {12, 3, kEnd}},
                      ItemCase{"CtrlZEndsTheFile", "1,2\x1A,3", {1, 2, kEnd}},
                      ItemCase{"CtrlZStaysTheEnd", "1\x1A\x1A", {1, kEnd}},
                      ItemCase{"OnlySpaces", "    ", {kEnd}}, ItemCase{"EmptyFile", "", {kEnd}},
                      ItemCase{"DoubleQuoteIsText", "\"7\",8", {0, 8, kEnd}}),
    [](const auto& case_info) { return std::string(case_info.param.name); });

// One item's text, given to the converter without being divided first, so it can hold blanks and
// line feeds at chosen places.
struct ConversionCase {
  std::string_view text;
  int number;  // or the negated error number of the stop
};

class ConvertingAnItem : public ::testing::TestWithParam<ConversionCase> {};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of
// ConversionCase.
void PrintTo(const ConversionCase& c, std::ostream* out) {
  *out << "item \"" << c.text << '"';
}

// The two stops differ: a value that breaks its own suffix is a type mismatch, and one that only
// fails the final 16-bit result is an overflow. So 40000% is a mismatch, while 40000& fits 32 bits
// and then overflows.
TEST_P(ConvertingAnItem, GivesTheNumberOrStops) {
  const std::string text(GetParam().text);
  int result = 0;
  try {
    result = ConvertNumberText(text);
  } catch (const console::ProgramStop& stop) {
    result = -static_cast<int>(stop.error_number);
  }
  EXPECT_EQ(result, GetParam().number) << "item: " << text;
}

// Rounding comes before the range check: -32768.5 goes to the even -32768 and fits, 32767.5 goes
// to 32768 and overflows. Radix values up to FFFF are taken as 16-bit patterns and larger ones as
// 32-bit, so &HFFFF and &HFFFFFFFF are both -1, but &HFFFF& is 65535 and overflows. A minus after
// the prefix negates in 32 bits: &H-FFFFFFFF gives 1.
INSTANTIATE_TEST_SUITE_P(
    Numbers, ConvertingAnItem,
    ::testing::Values(
        // Decimal, exact and rounded with halves to even.
        ConversionCase{"63", 63}, ConversionCase{"64", 64}, ConversionCase{"127", 127},
        ConversionCase{"-1", -1}, ConversionCase{"+5", 5}, ConversionCase{"32767", 32767},
        ConversionCase{"-32768", -32768}, ConversionCase{"32768", kOverflow},
        ConversionCase{"-32769", kOverflow}, ConversionCase{"2.5", 2}, ConversionCase{"3.5", 4},
        ConversionCase{"-0.5", 0}, ConversionCase{"63.5", 64}, ConversionCase{"1.49", 1},
        ConversionCase{"32767.5", kOverflow}, ConversionCase{"-32768.5", -32768},
        ConversionCase{".5", 0}, ConversionCase{"5.", 5}, ConversionCase{"1.2.3", 1},
        // Exponents.
        ConversionCase{"6.3E1", 63}, ConversionCase{"63e0", 63}, ConversionCase{"630d-1", 63},
        ConversionCase{"6.3D+1", 63}, ConversionCase{"7E", 7}, ConversionCase{"1e5", kOverflow},
        ConversionCase{"1e-400", 0}, ConversionCase{"1e400", kOverflow},
        ConversionCase{"0e99999999999", 0},
        // 18 significant digits; more count only for the magnitude.
        ConversionCase{"000000000000000000000063", 63}, ConversionCase{"1.0000000000000000009", 1},
        ConversionCase{"1234567890123456789", kOverflow},
        // Blanks inside the number.
        ConversionCase{"1\t2\n3", 123}, ConversionCase{"-\t4", -4}, ConversionCase{"\t\n9", 9},
        // Texts without a number, and trailing text.
        ConversionCase{"abc", 0}, ConversionCase{"12abc", 12}, ConversionCase{"", 0},
        ConversionCase{"-", 0}, ConversionCase{".", 0}, ConversionCase{"E5", 0},
        ConversionCase{"\"3", 0},
        // Radix forms.
        ConversionCase{"&H3F", 63}, ConversionCase{"&h3f", 63}, ConversionCase{"&HFFFF", -1},
        ConversionCase{"&H8000", -32768}, ConversionCase{"&H7FFF", 32767},
        ConversionCase{"&H10000", kOverflow}, ConversionCase{"&HFFFFFF00", -256},
        ConversionCase{"&HFFFFFFFF", -1}, ConversionCase{"&H100000000", kOverflow},
        ConversionCase{"&H-1", -1}, ConversionCase{"&H-FFFFFFFF", 1},
        ConversionCase{"&H-8000", -32768}, ConversionCase{"&H-8001", kOverflow},
        ConversionCase{"&H+10", 16}, ConversionCase{"&O17", 15}, ConversionCase{"&o17", 15},
        ConversionCase{"&17", 15}, ConversionCase{"&-17", -15}, ConversionCase{"&8", 0},
        ConversionCase{"&", 0}, ConversionCase{"&H", 0}, ConversionCase{"&HG", 0},
        ConversionCase{"&H3Fxyz", 63}, ConversionCase{"&H\t3F", 0},
        ConversionCase{"&O37777777777", -1}, ConversionCase{"&O40000000000", kOverflow},
        ConversionCase{"&H0000000000FF", 255},
        // Type suffixes.
        ConversionCase{"12%", 12}, ConversionCase{"-32768%", -32768},
        ConversionCase{"40000%", kTypeMismatch}, ConversionCase{"2.5%", kTypeMismatch},
        ConversionCase{"1e1%", kTypeMismatch}, ConversionCase{"%", kTypeMismatch},
        ConversionCase{"12&", 12}, ConversionCase{"40000&", kOverflow},
        ConversionCase{"2147483647&", kOverflow}, ConversionCase{"2147483648&", kTypeMismatch},
        ConversionCase{"2.5&", kTypeMismatch}, ConversionCase{"2.5!", 2}, ConversionCase{"3.5#", 4},
        ConversionCase{"12%abc", 12}, ConversionCase{"12\t%", 12}, ConversionCase{"&HFFFF%", -1},
        ConversionCase{"&H10000%", kTypeMismatch}, ConversionCase{"&HFFFF&", kOverflow},
        ConversionCase{"&H3F&", 63}, ConversionCase{"&H7FFFFFFF&", kOverflow},
        ConversionCase{"&H80000000&", kTypeMismatch}, ConversionCase{"&H80000000%", kTypeMismatch},
        ConversionCase{"&H-1%", -1}, ConversionCase{"&H-80000001&", kTypeMismatch},
        ConversionCase{"&%", kTypeMismatch}, ConversionCase{"&H3F!", 63}),
    [](const auto& case_info) {
      // gtest names may hold only letters, digits and underscores, so texts such as &H-1 cannot
      // serve as names unchanged.
      return vurnu::testing::CaseName(case_info.index, case_info.param.text);
    });

TEST(ReadNumber, OnlyTheFirst255CharactersCount) {
  // 254 zeros and a 7 stay a 7; one more zero pushes the 7 out of the number.
  const std::string within = "\t" + std::string(254, '0') + "7";
  // Both texts are 256 bytes long. The leading tab of the first is not counted, which makes its 7
  // the 255th character; here the 7 is the 256th and is lost.
  const std::string beyond = std::string(255, '0') + "7";
  MemoryByteSource within_file(Bytes(within));
  MemoryByteSource beyond_file(Bytes(beyond));
  EXPECT_EQ(ReadNumber(within_file), 7);
  EXPECT_EQ(ReadNumber(beyond_file), 0);
}

// 32768 is one above the range, so the stop arises in the conversion, yet it must carry the site
// of the ReadNumber call.
TEST(ReadNumber, ErrorsAreReportedAtTheReadNumberCallSite) {
  MemoryByteSource file(Bytes("32768"));
  try {
    ReadNumber(file);
    FAIL() << "no stop";
  } catch (const console::ProgramStop& stop) {
    EXPECT_EQ(stop.site.offset, kReadNumberSite.offset);
  }
}

TEST(BufferedByteSource, ReadsItemsAcrossBufferBoundaries) {
  // Numbers straddling the 512-byte buffer edge, from a host that splits reads into 7 bytes.
  std::string text;
  // The text comes to 1590 bytes, so the buffer is refilled at least three times, and 7 does not
  // divide 512, so host reads do not line up with its edge.
  std::vector<int> expected;
  for (int n = 0; n < 300; ++n) {
    text += std::to_string(n) + (n % 3 == 0 ? "\r\n" : " , ");
    expected.push_back(n);
  }
  MemoryBlockReader host(Bytes(text), 7);
  BufferedByteSource file(host, kReadNumberSite);
  for (int n : expected) ASSERT_EQ(ReadNumber(file), n);
  // The text ends in " , ". Only a space follows the last comma, so the next read meets the end of
  // the file instead of giving a 0.
  EXPECT_EQ(FatalErrorOf([&] { ReadNumber(file); }), console::kInputPastEndOfFile);
}

TEST(BufferedByteSource, ReadFailuresStopWithAccessOrPermissionErrors) {
  MemoryBlockReader failing(Bytes("1,"), 512, EIO);
  BufferedByteSource file(failing, kReadNumberSite);
  // The comma already ends the item, so the number is delivered before the host's failure is met.
  EXPECT_EQ(ReadNumber(file), 1);
  EXPECT_EQ(FatalErrorOf([&] { ReadNumber(file); }), console::kPathFileAccessError);

  // No bytes come before the failure, which must still be reported as a lock and not taken for an
  // empty file.
  MemoryBlockReader locked(Bytes(""), 512, EAGAIN);
  BufferedByteSource locked_file(locked, kReadNumberSite);
  EXPECT_EQ(FatalErrorOf([&] { ReadNumber(locked_file); }), console::kPermissionDenied);
}

}  // namespace
}  // namespace vurnu::picture
