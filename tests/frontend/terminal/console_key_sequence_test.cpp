// SPDX-License-Identifier: GPL-2.0-or-later
// The Windows console's bare key events, made into bytes and read by the terminal's decoder,
// are the game's keys, as a terminal's own sequences for them are.
#include "frontend/terminal/console_key_sequence.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/key_polling.h"
#include "frontend/terminal/terminal_keys.h"
#include "support/case_name.h"

namespace vurnu::frontend {
namespace {

constexpr std::uint32_t kShift = 0x10;
constexpr std::uint32_t kLeftCtrl = 0x08;
constexpr std::uint32_t kRightCtrl = 0x04;
constexpr std::uint32_t kLeftAlt = 0x02;
constexpr std::uint32_t kNumLockOn = 0x20;

// The key string the game's polling gives for the one key a console event makes.
std::string GameKeyOf(std::uint16_t virtual_key, std::uint32_t control_state) {
  TerminalKeyDecoder decoder;
  std::vector<machine::BiosKey> keys = decoder.Feed(ConsoleKeySequence(virtual_key, control_state));
  for (const machine::BiosKey key : decoder.Flush()) keys.push_back(key);
  if (keys.size() != 1) return "keys: " + std::to_string(keys.size());
  const auto string = console::KeyStringFromBiosKey(keys[0]);
  return string ? *string : "-";
}

std::string Extended(std::uint8_t scan) {
  return std::string{'\0', static_cast<char>(scan)};
}

struct ConsoleKeyCase {
  const char* name;
  std::uint16_t virtual_key;
  std::uint32_t control_state;
  std::string game_key;
};

class ConsoleKeySequenceTest : public ::testing::TestWithParam<ConsoleKeyCase> {};

TEST_P(ConsoleKeySequenceTest, IsTheGamesKey) {
  EXPECT_EQ(GameKeyOf(GetParam().virtual_key, GetParam().control_state), GetParam().game_key);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, ConsoleKeySequenceTest,
    ::testing::Values(ConsoleKeyCase{"Esc", 0x1B, 0, "\x1B"},
                      ConsoleKeyCase{"Up", 0x26, 0, Extended(0x48)},
                      ConsoleKeyCase{"DownWithNumLockOn", 0x28, kNumLockOn, Extended(0x50)},
                      ConsoleKeyCase{"Left", 0x25, 0, Extended(0x4B)},
                      ConsoleKeyCase{"Right", 0x27, 0, Extended(0x4D)},
                      ConsoleKeyCase{"Home", 0x24, 0, Extended(0x47)},
                      ConsoleKeyCase{"End", 0x23, 0, Extended(0x4F)},
                      ConsoleKeyCase{"PageUp", 0x21, 0, Extended(0x49)},
                      ConsoleKeyCase{"PageDown", 0x22, 0, Extended(0x51)},
                      ConsoleKeyCase{"Insert", 0x2D, 0, Extended(0x52)},
                      ConsoleKeyCase{"Delete", 0x2E, 0, Extended(0x53)},
                      ConsoleKeyCase{"F1", 0x70, 0, Extended(0x3B)},
                      ConsoleKeyCase{"F5", 0x74, 0, Extended(0x3F)},
                      ConsoleKeyCase{"F10", 0x79, 0, Extended(0x44)},
                      ConsoleKeyCase{"F12", 0x7B, 0, Extended(0x86)},
                      ConsoleKeyCase{"ShiftF1", 0x70, kShift, Extended(0x54)},
                      ConsoleKeyCase{"CtrlLeft", 0x25, kLeftCtrl, Extended(0x73)},
                      ConsoleKeyCase{"RightCtrlRight", 0x27, kRightCtrl, Extended(0x74)},
                      ConsoleKeyCase{"AltF1", 0x70, kLeftAlt, Extended(0x68)}),
    [](const auto& case_info) { return vurnu::testing::CaseName(case_info.param.name); });

TEST(ConsoleKeySequence, ModifierKeysAloneAreNoKeys) {
  for (const std::uint16_t modifier_key :
       std::vector<std::uint16_t>{0x10, 0x11, 0x12, 0x14}) {  // Shift Ctrl Alt CapsLock
    EXPECT_EQ(ConsoleKeySequence(modifier_key, 0), "") << modifier_key;
  }
}

}  // namespace
}  // namespace vurnu::frontend
