// SPDX-License-Identifier: GPL-2.0-or-later
#include "console/key_polling.h"

#include <gtest/gtest.h>

#include "console/program_stop.h"
#include "machine/machine.h"
#include "support/fake_streams.h"

namespace vurnu::console {
namespace {

// Checks how BIOS keys and redirected bytes become key strings, and how PollKey hands them out. An
// ordinary key gives one character; an extended key gives two, a NUL and the scan code, which
// Extended builds for the expected values. The conversion is tested by itself first, then through
// a machine's key buffer and through redirected input.
KeyString Extended(std::uint8_t scan) {
  return KeyString{'\0', static_cast<char>(scan)};
}

TEST(KeyPolling, BiosKeysGiveTheirKeyStrings) {
  struct Case {
    machine::BiosKey key;
    // An empty KeyString is a different result from nullopt: FDh gives the empty string, where a
    // dropped key gives no string at all.
    std::optional<KeyString> expected;  // nullopt: dropped, the next key is read
    const char* what;
  };
  const Case cases[] = {
      {{'t', 0x14}, "t", "lower-case t stays lower case"},
      {{'T', 0x14}, "T", "upper-case T"},
      {{13, 0x1C}, "\r", "Enter"},
      {{3, 0x2E}, "\x03", "Ctrl-C is an ordinary key"},
      {{0, 0x48}, Extended(0x48), "keypad Up"},
      {{0xE0, 0x48}, Extended(0x48), "grey Up reads like keypad Up"},
      {{0xF0, 0x4B}, Extended(0x4B), "F0h prefix counts as 0"},
      {{0, 0x3B}, Extended(0x3B), "F1"},
      {{0, 0x86}, Extended(0x86), "F12"},
      {{0, 0x8C}, Extended(0x8C), "Alt-F12, the last known key"},
      {{0, 0x03}, Extended(0x03), "Ctrl-2"},
      {{0, 0}, std::nullopt, "Ctrl-Break is dropped"},
      {{0, 0x8D}, std::nullopt, "Ctrl-Up is dropped"},
      {{0, 0x91}, std::nullopt, "Ctrl-Down is dropped"},
      {{0, 0x0E}, std::nullopt, "Alt-Backspace is dropped"},
      {{0, 0x94}, std::nullopt, "Ctrl-Tab is dropped"},
      {{0xFD, 0x00}, KeyString{}, "FDh is lost"},
  };
  for (const Case& c : cases) EXPECT_EQ(KeyStringFromBiosKey(c.key), c.expected) << c.what;
}

TEST(KeyPolling, PollReturnsAtOnceAndSkipsDroppedKeys) {
  testing::FakeStreams streams;
  machine::Machine machine(machine::ClockKind::kVirtual, streams);
  KeyPolling keys(machine, machine.streams());
  EXPECT_EQ(keys.PollKey(), "");
  machine.PushKey({0, 0});     // Ctrl-Break
  machine.PushKey({0, 0x8D});  // Ctrl-Up
  machine.PushKey({'E', 0x12});
  machine.PushKey({'Q', 0x10});
  EXPECT_EQ(keys.PollKey(), "E");
  EXPECT_EQ(keys.PollKey(), "Q");
  EXPECT_EQ(keys.PollKey(), "");
}

TEST(KeyPolling, RedirectedInputIsReadByteByByteAndItsEndEndsTheRun) {
  testing::FakeStreams streams = testing::FakeStreams::WithInput(std::string("T\xFD", 2));
  machine::Machine machine(machine::ClockKind::kVirtual, streams);
  KeyPolling keys(machine, machine.streams());
  machine.PushKey({'X', 0});  // the keyboard is not read while input is redirected
  EXPECT_EQ(keys.PollKey(), "T");
  EXPECT_EQ(keys.PollKey(), "\xFD");
  try {
    keys.PollKey();
    ADD_FAILURE() << "no stop at the end of the input";
  } catch (const ProgramStop& stop) {
    EXPECT_EQ(stop.kind, StopKind::kEnd);
  }
}

TEST(KeyPolling, ExactComparison) {
  EXPECT_TRUE(ExactlyEqual("T", "T"));
  EXPECT_FALSE(ExactlyEqual("t", "T"));
  EXPECT_FALSE(ExactlyEqual("T ", "T"));
  EXPECT_FALSE(ExactlyEqual("", "T"));
  // 48h is the letter H, so the two strings differ only by the leading NUL, which must count in
  // the comparison.
  EXPECT_FALSE(ExactlyEqual(Extended(0x48), "H"));
}

}  // namespace
}  // namespace vurnu::console
