// SPDX-License-Identifier: GPL-2.0-or-later
#include "machine/keyboard_buffer.h"

#include <gtest/gtest.h>

namespace vurnu::machine {
namespace {

// Fifteen pushes fill the buffer. The sixteenth returns false and leaves the stored keys alone, so
// 'a' to 'o' come out in the order they went in.
TEST(KeyboardBuffer, KeepsFifteenKeysInOrderAndDropsTheSixteenth) {
  KeyboardBuffer buffer;
  for (int i = 0; i < 15; ++i) {
    EXPECT_TRUE(buffer.Push({static_cast<std::uint8_t>('a' + i), 0}));
  }
  EXPECT_FALSE(buffer.Push({'z', 0}));
  for (int i = 0; i < 15; ++i) EXPECT_EQ(buffer.Pop()->character, 'a' + i);
  EXPECT_FALSE(buffer.Pop().has_value());
}

TEST(KeyboardBuffer, WrapsAroundItsEnd) {
  KeyboardBuffer buffer;
  // Forty rounds pass eighty keys through a buffer that holds fifteen, so its positions must wrap
  // several times although no more than two keys wait at once. The scan codes 1 and 2 tell a
  // round's two keys apart.
  for (int round = 0; round < 40; ++round) {
    ASSERT_TRUE(buffer.Push({static_cast<std::uint8_t>(round), 1}));
    ASSERT_TRUE(buffer.Push({static_cast<std::uint8_t>(round), 2}));
    EXPECT_EQ(buffer.Pop(), (BiosKey{static_cast<std::uint8_t>(round), 1}));
    EXPECT_EQ(buffer.Pop(), (BiosKey{static_cast<std::uint8_t>(round), 2}));
  }
  EXPECT_TRUE(buffer.empty());
}

}  // namespace
}  // namespace vurnu::machine
