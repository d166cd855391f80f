// SPDX-License-Identifier: GPL-2.0-or-later
#include "console/line_edit_keys.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace vurnu::console {
namespace {

using C = EditCommand;

EditKey Typed(std::uint8_t c) {
  return {C::kType, c};
}
EditKey Does(C command) {
  return {command, 0};
}

// Every control character, as the keyboard delivers it (Ctrl with a letter, Esc and the rest).
TEST(LineEditKeysTest, EveryControlCharacterHasItsAction) {
  const EditKey expected[32] = {
      Does(C::kNothing),       // 0: only from redirected input
      Typed(0x01),             // Ctrl-A
      Does(C::kWordLeft),      // Ctrl-B
      Does(C::kBreak),         // Ctrl-C
      Typed(0x04),             // Ctrl-D
      Does(C::kEraseToEnd),    // Ctrl-E
      Does(C::kWordRight),     // Ctrl-F
      Does(C::kBeep),          // Ctrl-G
      Does(C::kBackspace),     // Ctrl-H, Backspace
      Does(C::kTab),           // Ctrl-I, Tab
      Does(C::kNothing),       // Ctrl-J
      Does(C::kHome),          // Ctrl-K
      Does(C::kBeep),          // Ctrl-L
      Does(C::kEnter),         // Ctrl-M, Enter
      Does(C::kEnd),           // Ctrl-N
      Typed(0x0F),             // Ctrl-O
      Typed(0x10),             // Ctrl-P
      Typed(0x11),             // Ctrl-Q
      Does(C::kToggleInsert),  // Ctrl-R
      Typed(0x13),             // Ctrl-S
      Does(C::kNothing),       // Ctrl-T
      Does(C::kEraseLine),     // Ctrl-U
      Typed(0x16),             // Ctrl-V
      Typed(0x17),             // Ctrl-W
      Typed(0x18),             // Ctrl-X
      Typed(0x19),             // Ctrl-Y
      Typed(0x1A),             // Ctrl-Z
      Does(C::kEraseLine),     // Esc
      Does(C::kRight),         // Ctrl-backslash
      Does(C::kLeft),          // Ctrl-]
      Does(C::kBeep),          // Ctrl-^
      Does(C::kBeep),          // Ctrl-_
  };
  for (std::uint8_t c = 0; c < 32; ++c) {
    if (c != 0) {
      EXPECT_EQ(EditKeyFromBiosKey({c, 0x1E}), expected[c]) << "key code " << int{c};
    }
    EXPECT_EQ(EditKeyFromInputByte(c), expected[c]) << "input byte " << int{c};
  }
}

TEST(LineEditKeysTest, PrintableCharactersAreTypedButFDhIsLost) {
  for (const std::uint8_t c :
       std::to_array<std::uint8_t>({0x20, 0x41, 0x7F, 0x84, 0xFC, 0xFE, 0xFF})) {
    EXPECT_EQ(EditKeyFromBiosKey({c, 0}), Typed(c)) << int{c};
    EXPECT_EQ(EditKeyFromInputByte(c), Typed(c)) << int{c};
  }
  EXPECT_EQ(EditKeyFromBiosKey({0xFD, 0}), Does(C::kNothing));
  EXPECT_EQ(EditKeyFromInputByte(0xFD), Does(C::kNothing));
}

struct ExtendedCase {
  std::uint8_t scan_code;
  C command;
};

TEST(LineEditKeysTest, EveryExtendedKeyHasItsAction) {
  const ExtendedCase cases[] = {
      {0x4B, C::kLeft},          // Left
      {0x4D, C::kRight},         // Right
      {0x73, C::kWordLeft},      // Ctrl-Left
      {0x74, C::kWordRight},     // Ctrl-Right
      {0x47, C::kHome},          // Home
      {0x4F, C::kEnd},           // End
      {0x75, C::kEraseToEnd},    // Ctrl-End
      {0x52, C::kToggleInsert},  // Ins
      {0x53, C::kDelete},        // Del
      {0x3B, C::kNothing},       // F1
      {0x44, C::kNothing},       // F10
      {0x85, C::kNothing},       // F11
      {0x86, C::kNothing},       // F12
      {0x48, C::kBeep},          // Up
      {0x50, C::kBeep},          // Down
      {0x49, C::kBeep},          // PgUp
      {0x51, C::kBeep},          // PgDn
      {0x77, C::kBeep},          // Ctrl-Home
      {0x76, C::kBeep},          // Ctrl-PgDn
      {0x84, C::kBeep},          // Ctrl-PgUp
      {0x0F, C::kBeep},          // Shift-Tab
      {0x72, C::kBeep},          // Ctrl-PrtSc
      {0x03, C::kBeep},          // Ctrl-2
      {0x10, C::kBeep},          // Alt-Q
      {0x32, C::kBeep},          // Alt-M
      {0x78, C::kBeep},          // Alt-1
      {0x81, C::kBeep},          // Alt-0
      {0x54, C::kBeep},          // Shift-F1
      {0x71, C::kBeep},          // Alt-F10
      {0x87, C::kBeep},          // Shift-F11
      {0x8C, C::kBeep},          // Alt-F12
      {0x8D, C::kNothing},       // Ctrl-Up: dropped
      {0x91, C::kNothing},       // Ctrl-Down: dropped
      {0x0E, C::kNothing},       // Alt-Backspace: dropped
  };
  for (const ExtendedCase& c : cases) {
    EXPECT_EQ(EditKeyFromBiosKey({0x00, c.scan_code}), Does(c.command)) << int{c.scan_code};
    // The grey keys of the enhanced keyboard read like the keypad ones.
    EXPECT_EQ(EditKeyFromBiosKey({0xE0, c.scan_code}), Does(c.command)) << int{c.scan_code};
  }
}

TEST(LineEditKeysTest, CtrlBreakStops) {
  EXPECT_EQ(EditKeyFromBiosKey({0x00, 0x00}), Does(C::kBreak));
}

}  // namespace
}  // namespace vurnu::console
