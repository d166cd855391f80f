// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/text/text_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/pc_keyboard.h"

namespace vurnu::frontend {
namespace {

using machine::BiosKey;

BiosKey Key(machine::PcKey key) {
  return *machine::BiosKeyOf({key, {}});
}

std::vector<BiosKey> Characters(std::string_view cp437) {
  std::vector<BiosKey> keys;
  for (const char c : cp437) keys.push_back(machine::CharacterKey(static_cast<std::uint8_t>(c)));
  return keys;
}

std::vector<BiosKey> Joined(std::vector<BiosKey> keys, const std::vector<BiosKey>& more) {
  keys.insert(keys.end(), more.begin(), more.end());
  return keys;
}

TEST(TextKeys, ALineTypesItsCharactersAndAtALineInputItsEnter) {
  const BiosKey enter = Key(machine::PcKey::kEnter);
  const BiosKey esc = Key(machine::PcKey::kEscape);
  struct Case {
    std::string line;
    bool reading_a_line;
    std::vector<BiosKey> keys;
  };
  const Case cases[] = {
      {"T", false, Characters("T")},
      {"", false, {enter}},
      {"", true, {enter}},
      {"QX62N48D", true, Joined(Characters("QX62N48D"), {enter})},
      {"\\e", false, {esc}},
      {"\x1B", false, {esc}},
      {"a\\eb", false, Joined(Joined(Characters("a"), {esc}), Characters("b"))},
      {"\\\\e", false, Characters("\\e")},
      {"\\x", false, Characters("\\x")},
      {"p\xC3\xA4\xC3\xA4", false, Characters("p\x84\x84")},  // UTF-8 in, code page 437 typed
      {"a\tb\x7F\xE2\x82\xAC", false, Characters("ab")},      // controls and a euro: nothing
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeysOfTextLine(c.line, c.reading_a_line), c.keys) << c.line;
  }
}

TEST(TextLineReader, LinesEndAtNewlineOrReturnHoweverTheBytesCome) {
  const std::string input = "T\nab\r\n\r\nlast";
  const std::vector<std::string> lines{"T", "ab", ""};
  for (std::size_t split = 0; split <= input.size(); ++split) {
    TextLineReader reader;
    std::vector<std::string> got = reader.Feed(input.substr(0, split));
    for (std::string& line : reader.Feed(input.substr(split))) got.push_back(std::move(line));
    EXPECT_EQ(got, lines) << split;
    EXPECT_EQ(reader.Finish(), std::vector<std::string>{"last"}) << split;
    EXPECT_TRUE(reader.Finish().empty());
  }
}

}  // namespace
}  // namespace vurnu::frontend
