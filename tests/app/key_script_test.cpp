// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/key_script.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace vurnu::app {
namespace {

using machine::BiosKey;

std::vector<KeyScriptAction> NextLine(KeyScript& script) {
  std::vector<KeyScriptAction> actions;
  script.TakeNextLine([&actions](const KeyScriptAction& action) {
    actions.push_back(action);
    return true;
  });
  return actions;
}

std::vector<BiosKey> KeysOf(const std::vector<KeyScriptAction>& line) {
  std::vector<BiosKey> keys;
  for (const KeyScriptAction& action : line) {
    if (action.kind == KeyScriptAction::Kind::kKey) keys.push_back(action.key);
  }
  return keys;
}

// The fault a script's text is refused for, or "" when it is taken.
std::string FaultOf(std::string_view text) {
  try {
    KeyScript::Parse(std::string(text));
  } catch (const KeyScriptError& error) {
    return error.what();
  }
  return "";
}

TEST(KeyScript, EachLineIsOneBurstAndCommentsAreSkipped) {
  KeyScript script = KeyScript::Parse("# the title\n\\e\nTT\n\nQ\n");
  EXPECT_EQ(KeysOf(NextLine(script)), (std::vector<BiosKey>{{27, 0x01}}));
  EXPECT_EQ(KeysOf(NextLine(script)), (std::vector<BiosKey>{{'T', 0x14}, {'T', 0x14}}));
  EXPECT_TRUE(NextLine(script).empty());  // an empty line still takes its moment
  EXPECT_EQ(KeysOf(NextLine(script)), (std::vector<BiosKey>{{'Q', 0x10}}));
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
    EXPECT_EQ(KeysOf(NextLine(script)), (std::vector<BiosKey>{c.key})) << c.text;
  }
}

TEST(KeyScript, WaitsStandBetweenKeys) {
  KeyScript script = KeyScript::Parse("a{wait 250}b\r\n");
  const std::vector<KeyScriptAction> line = NextLine(script);
  ASSERT_EQ(line.size(), 3u);
  EXPECT_EQ(line[1].kind, KeyScriptAction::Kind::kWait);
  EXPECT_EQ(line[1].wait_ms, 250u);
  EXPECT_TRUE(script.used_up());  // the CR of a CR LF line end is not a key
}

TEST(KeyScript, FaultsNameTheLine) {
  const char* bad[] = {"ok\n{Bogus}", "ok\n\\q", "ok\n{Up", "ok\n\\xZZ", "ok\n{wait x}", "ok\n€"};
  for (const char* text : bad) {
    EXPECT_EQ(FaultOf(text).rfind("line 2: ", 0), 0u) << text << ": " << FaultOf(text);
  }
}

TEST(KeyScript, SkipsAByteOrderMark) {
  KeyScript script = KeyScript::Parse("\xEF\xBB\xBF#comment\nT\n");
  EXPECT_EQ(KeysOf(NextLine(script)), (std::vector<BiosKey>{{'T', 0x14}}));
  EXPECT_TRUE(script.used_up());
  EXPECT_TRUE(KeyScript::Parse("\xEF\xBB\xBF").used_up());
  // Only at the start: elsewhere it is the character U+FEFF, which code page 437 lacks.
  EXPECT_NE(FaultOf("T\n\xEF\xBB\xBF"), "");
}

TEST(KeyScript, RefusesBytesThatAreNotUtf8NamingTheLine) {
  struct Case {
    std::string text;
    std::string fault;
  };
  const Case cases[] = {
      {"T\n\xC0\x80", "line 2: not UTF-8 (byte C0h)"},          // NUL in two bytes
      {"T\n\xE0\x80\xAF", "line 2: not UTF-8 (byte E0h)"},      // / in three bytes
      {"T\n\xED\xA0\x80", "line 2: not UTF-8 (byte EDh)"},      // a surrogate
      {"T\n\xF4\x90\x80\x80", "line 2: not UTF-8 (byte F4h)"},  // past U+10FFFF
      {"T\nab\x84", "line 2: not UTF-8 (byte 84h)"},            // Latin-1 or code page 437
      {"T\n\xC3", "line 2: not UTF-8 (byte C3h)"},              // cut short at the end
      {"T\n# \xE4 in a comment\nQ", "line 2: not UTF-8 (byte E4h)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FaultOf(c.text), c.fault) << ::testing::PrintToString(c.text);
  }
}

// A file of its own, removed at the end of the test.
class KeyScriptFile : public ::testing::Test {
 protected:
  void TearDown() override { std::filesystem::remove(path_); }
  const std::filesystem::path path_ =
      std::filesystem::temp_directory_path() / ("vurnu-key-script-" + std::to_string(::getpid()));
};

TEST_F(KeyScriptFile, ALongerScriptThanTheLimitIsRefusedUnread) {
  { std::ofstream(path_) << "T\n"; }
  // Sparse: as long as the limit allows and one byte more, of NUL characters.
  std::filesystem::resize_file(path_, KeyScript::kMostBytes + 1);
  try {
    KeyScript::Read(path_);
    ADD_FAILURE() << "a script past the limit was read";
  } catch (const KeyScriptError& error) {
    EXPECT_EQ(std::string(error.what()),
              path_.string() + ": longer than 64 MiB, the most a key script may hold");
  }
  std::filesystem::resize_file(path_, KeyScript::kMostBytes);
  EXPECT_FALSE(KeyScript::Read(path_).used_up());
}

TEST_F(KeyScriptFile, FaultsNameTheFileAndTheLine) {
  { std::ofstream(path_) << "T\n{Bogus}\n"; }
  try {
    KeyScript::Read(path_);
    ADD_FAILURE() << "a faulty script was read";
  } catch (const KeyScriptError& error) {
    EXPECT_EQ(std::string(error.what()), path_.string() + ": line 2: unknown key {Bogus}");
  }
}

}  // namespace
}  // namespace vurnu::app
