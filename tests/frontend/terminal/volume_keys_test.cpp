// SPDX-License-Identifier: GPL-2.0-or-later
// The volume's keys: what a terminal sends for them, and that the game would never read them.
#include "frontend/keys/volume_keys.h"

#include <gtest/gtest.h>

#include <string>

#include "console/key_polling.h"
#include "frontend/terminal/terminal_keys.h"
#include "machine/pc_keyboard.h"

namespace vurnu::frontend {
namespace {

using machine::PcKey;

// The one key `bytes` type in a terminal.
machine::BiosKey TerminalKey(const std::string& bytes) {
  TerminalKeyDecoder decoder;
  std::vector<machine::BiosKey> keys = decoder.Feed(bytes);
  const std::vector<machine::BiosKey> rest = decoder.Flush();
  keys.insert(keys.end(), rest.begin(), rest.end());
  EXPECT_EQ(keys.size(), 1u) << bytes;
  return keys.empty() ? machine::BiosKey{} : keys.front();
}

TEST(VolumeKeys, AreCtrlUpCtrlDownAndCtrlDelFromTheTerminalAndTheKeyboard) {
  struct Case {
    const char* sent;
    PcKey key;
    VolumeKey volume_key;
  };
  const Case cases[] = {
      {"\x1b[1;5A", PcKey::kUp, VolumeKey::kLouder},
      {"\x1b[1;5B", PcKey::kDown, VolumeKey::kQuieter},
      {"\x1b[3;5~", PcKey::kDelete, VolumeKey::kMute},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(VolumeKeyOf(TerminalKey(c.sent)), c.volume_key) << c.sent + 1;
    EXPECT_EQ(VolumeKeyOf(*machine::BiosKeyOf({c.key, machine::kCtrlHeld})), c.volume_key);
  }
  // The keypad's Up with Ctrl is the same key to the game.
  EXPECT_EQ(VolumeKeyOf(*machine::BiosKeyOf({PcKey::kKeypad8, machine::kCtrlHeld})),
            VolumeKey::kLouder);
  for (const char* other : {"\x1b[A", "\x1b[1;5C", "\x1b[3~", "a", "\x1b"}) {
    EXPECT_FALSE(VolumeKeyOf(TerminalKey(other))) << other;
  }
}

// So that taking them changes nothing in the game: it drops them, in a room and at the lock.
TEST(VolumeKeys, AreKeysTheGameNeverReads) {
  for (const PcKey key : {PcKey::kUp, PcKey::kDown, PcKey::kDelete, PcKey::kKeypad8,
                          PcKey::kKeypad2, PcKey::kKeypadPeriod}) {
    const auto typed = machine::BiosKeyOf({key, machine::kCtrlHeld});
    ASSERT_TRUE(typed);
    ASSERT_TRUE(VolumeKeyOf(*typed));
    EXPECT_FALSE(console::KeyStringFromBiosKey(*typed)) << static_cast<int>(key);
  }
}

}  // namespace
}  // namespace vurnu::frontend
