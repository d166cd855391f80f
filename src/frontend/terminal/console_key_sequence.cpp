// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/terminal/console_key_sequence.h"

namespace vurnu::frontend {
namespace {

// The console's control key state bits and virtual-key codes (winuser.h and wincon.h), here
// so that the translation is the same, and tested, on every system.
constexpr std::uint32_t kRightAlt = 0x01;
constexpr std::uint32_t kLeftAlt = 0x02;
constexpr std::uint32_t kRightCtrl = 0x04;
constexpr std::uint32_t kLeftCtrl = 0x08;
constexpr std::uint32_t kShift = 0x10;

constexpr std::uint16_t kVkEscape = 0x1B;
constexpr std::uint16_t kVkF1 = 0x70;
constexpr std::uint16_t kVkF12 = 0x7B;

// xterm's modifier parameter: 1 plus Shift 1, Alt 2, Ctrl 4.
int ModifierParameter(std::uint32_t state) {
  int parameter = 1;
  if ((state & kShift) != 0) parameter += 1;
  if ((state & (kLeftAlt | kRightAlt)) != 0) parameter += 2;
  if ((state & (kLeftCtrl | kRightCtrl)) != 0) parameter += 4;
  return parameter;
}

// CSI with a final letter: ESC [ A, or ESC [ 1 ; m A with modifiers.
std::string Letter(char final_byte, int modifiers, bool ss3_alone = false) {
  if (modifiers == 1) return std::string(ss3_alone ? "\x1BO" : "\x1B[") + final_byte;
  return "\x1B[1;" + std::to_string(modifiers) + final_byte;
}

// The VT220 form: ESC [ n ~, or ESC [ n ; m ~.
std::string Tilde(int number, int modifiers) {
  std::string bytes = "\x1B[" + std::to_string(number);
  if (modifiers != 1) bytes += ';' + std::to_string(modifiers);
  return bytes + '~';
}

}  // namespace

std::string ConsoleKeySequence(std::uint16_t virtual_key, std::uint32_t control_state) {
  const int modifiers = ModifierParameter(control_state);
  switch (virtual_key) {
    case kVkEscape:
      return "\x1B";
    case 0x21:  // Page Up
      return Tilde(5, modifiers);
    case 0x22:  // Page Down
      return Tilde(6, modifiers);
    case 0x23:  // End
      return Letter('F', modifiers);
    case 0x24:  // Home
      return Letter('H', modifiers);
    case 0x25:  // Left
      return Letter('D', modifiers);
    case 0x26:  // Up
      return Letter('A', modifiers);
    case 0x27:  // Right
      return Letter('C', modifiers);
    case 0x28:  // Down
      return Letter('B', modifiers);
    case 0x2D:  // Insert
      return Tilde(2, modifiers);
    case 0x2E:  // Delete
      return Tilde(3, modifiers);
    default:
      break;
  }
  if (virtual_key >= kVkF1 && virtual_key <= kVkF1 + 3) {
    return Letter(static_cast<char>('P' + (virtual_key - kVkF1)), modifiers, /*ss3_alone=*/true);
  }
  if (virtual_key > kVkF1 + 3 && virtual_key <= kVkF12) {
    // F5 to F12: 15, 17, 18, 19, 20, 21, 23, 24.
    constexpr int kNumbers[] = {15, 17, 18, 19, 20, 21, 23, 24};
    return Tilde(kNumbers[virtual_key - kVkF1 - 4], modifiers);
  }
  return "";
}

}  // namespace vurnu::frontend
