// SPDX-License-Identifier: GPL-2.0-or-later
#include "game/catalogue.h"

#include <gtest/gtest.h>

#include <string>

namespace vurnu::game {
namespace {

TEST(Catalogue, OnlyWellFormedUtf8IsValid) {
  struct Case {
    const char* bytes;
    bool valid;
  };
  const Case cases[] = {
      {"plain ASCII", true},
      {"\xC3\xA4 \xE2\x94\x80 \xF0\x9F\x98\x80", true},  // ä, a box line, an emoji
      {"\xC3", false},                                   // cut short
      {"\xC3\x28", false},                               // no continuation byte
      {"\x80", false},                                   // a continuation byte alone
      {"\xC0\xAF", false},                               // "/" in two bytes: overlong
      {"\xE0\x80\xAF", false},                           // "/" in three bytes: overlong
      {"\xED\xA0\x80", false},                           // a surrogate
      {"\xF4\x90\x80\x80", false},                       // above U+10FFFF
      {"\xFF", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsValidUtf8(c.bytes), c.valid) << c.bytes;
}

TEST(Catalogue, OnlyPrintableCodePage437CharactersCanBeShown) {
  struct Case {
    const char* utf8;
    bool showable;
  };
  const Case cases[] = {
      {"Ta-daa!!! ~", true},
      {"\xC3\xA4\xC3\xB6\xC3\x84 \xC3\xA9 \xE2\x96\x91 \xCF\x80", true},  // äöÄ é ░ π
      {"\xE2\x82\xAC", false},                                            // the euro sign
      {"\xE2\x98\xBA", false},  // ☺, which only the control code 01h draws
      {"tab\there", false},
      {"\x7F", false},
      {"\xC3", false},  // not UTF-8 at all
  };
  for (const Case& c : cases) EXPECT_EQ(IsShowableInCp437(c.utf8), c.showable) << c.utf8;
}

TEST(Catalogue, ALineFitsWhenItsCharactersFillOneRowAtMost) {
  std::string row;
  for (int i = 0; i < 80; ++i) row += "\xC3\xA4";  // 80 characters in 160 bytes
  EXPECT_TRUE(FitsOnOneRow(row));
  EXPECT_FALSE(FitsOnOneRow(row + "a"));
  EXPECT_TRUE(FitsOnOneRow(""));
}

}  // namespace
}  // namespace vurnu::game
