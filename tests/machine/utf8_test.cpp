// SPDX-License-Identifier: GPL-2.0-or-later
// UTF-8 as typed text arrives (key scripts, terminals, the window's text input): each
// character in its one shortest form, everything else refused.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "machine/cp437.h"

namespace vurnu::machine {
namespace {

struct Utf8Case {
  std::string bytes;
  std::optional<char32_t> character;
  std::size_t consumed;
};

TEST(DecodeUtf8, TakesTheShortestFormOfEveryCodePoint) {
  const Utf8Case cases[] = {
      {"A", U'A', 1},
      {"\x7F", U'\x7F', 1},
      {"\xC2\x80", U'\x80', 2},
      {"\xC3\xA4x", U'ä', 2},
      {"\xDF\xBF", U'\x7FF', 2},
      {"\xE0\xA0\x80", U'\x800', 3},
      {"\xED\x9F\xBF", U'\xD7FF', 3},
      {"\xEE\x80\x80", U'\xE000', 3},
      {"\xEF\xBF\xBF", U'\xFFFF', 3},
      {"\xF0\x90\x80\x80", U'\x10000', 4},
      {"\xF4\x8F\xBF\xBF", U'\x10FFFF', 4},
  };
  for (const Utf8Case& c : cases) {
    std::size_t consumed = 0;
    EXPECT_EQ(DecodeUtf8(c.bytes, consumed), c.character) << testing::PrintToString(c.bytes);
    EXPECT_EQ(consumed, c.consumed) << testing::PrintToString(c.bytes);
  }
}

TEST(DecodeUtf8, RefusesWhatIsNotUtf8AndSkipsOneByte) {
  const std::string refused[] = {
      "\x80",              // a continuation byte alone
      "\xC3",              // cut short
      "\xC3x",             // a continuation byte missing
      "\xC0\x80",          // NUL in two bytes
      "\xC1\xBF",          // 7Fh in two bytes
      "\xE0\x9F\xBF",      // 7FFh in three bytes
      "\xF0\x8F\xBF\xBF",  // FFFFh in four bytes
      "\xED\xA0\x80",      // the first surrogate
      "\xED\xBF\xBF",      // the last surrogate
      "\xF4\x90\x80\x80",  // past U+10FFFF
      "\xF5\x80\x80\x80",  // a lead byte of no character
      "\xFF",
  };
  for (const std::string& bytes : refused) {
    std::size_t consumed = 0;
    EXPECT_EQ(DecodeUtf8(bytes, consumed), std::nullopt) << testing::PrintToString(bytes);
    EXPECT_EQ(consumed, 1u) << testing::PrintToString(bytes);
  }
}

}  // namespace
}  // namespace vurnu::machine
