// SPDX-License-Identifier: GPL-2.0-or-later
// The key recorder: the script it writes, and each key's text in it.
#include "app/key_recorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/key_script.h"
#include "console/key_polling.h"
#include "machine/pc_keyboard.h"

namespace vurnu::app {
namespace {

using machine::BiosKey;
using machine::PcKey;

// The one key a script's text types.
BiosKey TypedBy(const std::string& text) {
  KeyScript script = KeyScript::Parse(text + "\n");
  std::vector<BiosKey> keys;
  script.TakeNextLine([&keys](const KeyScriptAction& action) {
    if (action.kind == KeyScriptAction::Kind::kKey) keys.push_back(action.key);
    return true;
  });
  EXPECT_EQ(keys.size(), 1u) << text;
  return keys.empty() ? BiosKey{0xFF, 0xFF} : keys.front();
}

// Every key the PC keyboard types, with every modifier, and every character code: its text
// types a key the game reads as the same one (the game reads a character alone, an extended
// key by its scan code alone; Ctrl-Break is its own).
TEST(KeyScriptText, TypesWhatTheGameReadsAsTheSameKey) {
  std::vector<BiosKey> keys;
  for (int index = 0; index < machine::kPcKeyCount; ++index) {
    for (int held = 0; held < 16; ++held) {
      const machine::PcModifiers modifiers{.shift = (held & 1) != 0,
                                           .ctrl = (held & 2) != 0,
                                           .alt = (held & 4) != 0,
                                           .num_lock = (held & 8) != 0};
      if (auto key = machine::BiosKeyOf({static_cast<PcKey>(index), modifiers})) {
        keys.push_back(*key);
      }
    }
  }
  for (int code = 0; code < 256; ++code) {
    keys.push_back(machine::CharacterKey(static_cast<std::uint8_t>(code)));
  }
  for (const BiosKey key : keys) {
    const std::string text = KeyScriptTextOf(key);
    const BiosKey typed = TypedBy(text);
    EXPECT_EQ(console::KeyStringFromBiosKey(typed), console::KeyStringFromBiosKey(key))
        << text << " for " << int{key.character} << "/" << int{key.scan_code};
    EXPECT_EQ(typed.character == 0 && typed.scan_code == 0,
              key.character == 0 && key.scan_code == 0)
        << text;
  }
}

TEST(KeyScriptText, IsTheReadableForm) {
  struct Case {
    BiosKey key;
    const char* text;
  };
  const Case cases[] = {
      {{'P', 0x19}, "P"},
      {{0x1B, 0x01}, "\\e"},
      {{0x0D, 0x1C}, "\\r"},
      {{0x08, 0x0E}, "\\b"},
      {{'\\', 0x2B}, "\\\\"},
      {{'{', 0x1A}, "\\{"},
      {{'#', 0x04}, "\\x23"},
      {{0x84, 0x00}, "ä"},
      {{0x03, 0x2E}, "{Ctrl-C}"},
      {{0xE0, 0x48}, "{Up}"},
      {{0x00, 0x48}, "{Up}"},
      {{0x00, 0x3B}, "{F1}"},
      {{0x00, 0x2D}, "{Alt-X}"},
      {{0x00, 0x73}, "{Ctrl-Left}"},
      {{0x00, 0x00}, "{Ctrl-Break}"},
      {{0x00, 0x0F}, "{Shift-Tab}"},
      {{0x00, 0xF1}, "{scan F1}"},
      {{0x7F, 0x0E}, "\\x7F"},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyScriptTextOf(c.key), c.text);
}

// The recorder's events as a test plays them, on a clock it sets.
class Recording : public ::testing::Test {
 protected:
  std::string Finish() {
    EXPECT_EQ(recorder_.Finish(), "");
    return written_;
  }

  std::uint64_t now_ms_ = 1000;
  std::string written_;
  KeyRecorder recorder_{[this](std::string_view text) {
                          written_ += text;
                          return std::string();
                        },
                        [this] { return now_ms_; }};
};

TEST_F(Recording, ALineIsTheKeysBetweenTwoWaitsWithPausesAsWaits) {
  const BiosKey enter{0x0D, 0x1C};
  const BiosKey t{'T', 0x14};
  const BiosKey l{'L', 0x26};
  recorder_.OnKeyWaitBegins();  // the title picture: no key yet, so no line
  now_ms_ += 2500;
  recorder_.OnKeyTyped(enter);
  recorder_.OnKeyWaitBegins();
  now_ms_ += 400;
  recorder_.OnKeyTyped(t);  // the game prints a room and plays a tune: typed ahead
  now_ms_ += 150;
  recorder_.OnKeyTyped(l);
  recorder_.OnKeyTyped(l);
  recorder_.OnKeyWaitBegins();
  recorder_.OnKeyWaitBegins();  // a moment no key followed
  now_ms_ += 10;
  recorder_.OnKeyTyped(t);  // the run ends here
  EXPECT_EQ(Finish(), "{wait 2500}\\r\n{wait 400}T{wait 150}LL\n{wait 10}T\n");
}

TEST_F(Recording, KeysBeforeTheFirstWaitAreTheFirstLine) {
  recorder_.OnKeyTyped({0x1B, 0x01});
  recorder_.OnKeyWaitBegins();
  EXPECT_EQ(Finish(), "\\e\n");
  recorder_.OnKeyTyped({0x1B, 0x01});  // after the end: not recorded
  EXPECT_EQ(written_, "\\e\n");
}

TEST(KeyRecorder, SaysWhyTheScriptCouldNotBeWritten) {
  KeyRecorder recorder([](std::string_view) { return std::string("No space left on device"); },
                       [] { return std::uint64_t{0}; });
  recorder.OnKeyTyped({'Q', 0x10});
  EXPECT_EQ(recorder.Finish(), "No space left on device");
}

}  // namespace
}  // namespace vurnu::app
