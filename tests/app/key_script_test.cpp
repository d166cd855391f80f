// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/key_script.h"

#include <gtest/gtest.h>

namespace vurnu::app {
namespace {

using machine::BiosKey;

std::vector<BiosKey> KeysOf(const KeyScriptLine& line) {
  std::vector<BiosKey> keys;
  for (const KeyScriptAction& action : line) {
    if (action.kind == KeyScriptAction::Kind::kKey) keys.push_back(action.key);
  }
  return keys;
}

TEST(KeyScript, EachLineIsOneBurstAndCommentsAreSkipped) {
  KeyScript script = KeyScript::Parse("# the title\n\\e\nTT\n\nQ\n");
  EXPECT_EQ(KeysOf(script.TakeNextLine()), (std::vector<BiosKey>{{27, 0x01}}));
  EXPECT_EQ(KeysOf(script.TakeNextLine()), (std::vector<BiosKey>{{'T', 0x14}, {'T', 0x14}}));
  EXPECT_TRUE(script.TakeNextLine().empty());  // an empty line still takes its moment
  EXPECT_EQ(KeysOf(script.TakeNextLine()), (std::vector<BiosKey>{{'Q', 0x10}}));
  EXPECT_TRUE(script.used_up());
}

TEST(KeyScript, EscapesNamedKeysAndCharacters) {
  struct Case {
    const char* text;
    BiosKey key;
  };
  const Case cases[] = {
      {"\\r", {13, 0x1C}},
      {"\\t", {9, 0x0F}},
      {"\\b", {8, 0x0E}},
      {"\\\\", {'\\', 0x2B}},  // a character carries its key's scan code
      {"\\{", {'{', 0x1A}},
      {"\\x84", {0x84, 0}},
      {"ä", {0x84, 0}},
      {"ö", {0x94, 0}},
      {"Ä", {0x8E, 0}},
      {"{Up}", {0xE0, 0x48}},
      {"{Del}", {0xE0, 0x53}},
      {"{F1}", {0, 0x3B}},
      {"{F10}", {0, 0x44}},
      {"{F11}", {0, 0x85}},
      {"{F12}", {0, 0x86}},
      {"{Shift-Tab}", {0, 0x0F}},
      {"{Ctrl-C}", {3, 0x2E}},
      {"{Ctrl-Z}", {26, 0x2C}},
      {"{Alt-X}", {0, 0x2D}},
      {"{Ctrl-Break}", {0, 0}},
      {"{scan 8D}", {0, 0x8D}},
      {"{Ctrl-End}", {0xE0, 0x75}},
      {"{Ctrl-Left}", {0xE0, 0x73}},
  };
  for (const Case& c : cases) {
    KeyScript script = KeyScript::Parse(c.text);
    EXPECT_EQ(KeysOf(script.TakeNextLine()), (std::vector<BiosKey>{c.key})) << c.text;
  }
}

TEST(KeyScript, WaitsStandBetweenKeys) {
  KeyScript script = KeyScript::Parse("a{wait 250}b\r\n");
  const KeyScriptLine line = script.TakeNextLine();
  ASSERT_EQ(line.size(), 3u);
  EXPECT_EQ(line[1].kind, KeyScriptAction::Kind::kWait);
  EXPECT_EQ(line[1].wait_ms, 250u);
  EXPECT_TRUE(script.used_up());  // the CR of a CR LF line end is not a key
}

TEST(KeyScript, FaultsNameTheLine) {
  const char* bad[] = {"ok\n{Bogus}", "ok\n\\q", "ok\n{Up", "ok\n\\xZZ", "ok\n{wait x}", "ok\n€"};
  for (const char* text : bad) {
    try {
      KeyScript::Parse(text);
      ADD_FAILURE() << text;
    } catch (const KeyScriptError& error) {
      EXPECT_EQ(std::string(error.what()).rfind("line 2: ", 0), 0u) << error.what();
    }
  }
}

}  // namespace
}  // namespace vurnu::app
