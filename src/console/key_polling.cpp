// SPDX-License-Identifier: GPL-2.0-or-later
#include "console/key_polling.h"

#include <array>

#include "console/program_stop.h"
#include "machine/pc_keyboard.h"

namespace vurnu::console {

namespace {

using machine::kAltHeld;
using machine::kCtrlHeld;
using machine::kNoModifiers;
using machine::kShiftHeld;
using machine::PcKey;
using machine::PcModifiers;

// The extended keys the keyboard services deliver, by their scan codes.
std::array<bool, 256> KnownExtendedScanCodes() {
  // Turns BIOS keys into key strings and polls for them, from the keyboard buffer or from
  // redirected standard input. The table built here, indexed by scan code, decides which extended
  // keys get through. KeyStringFromBiosKey consults it, and PollKey reads on past dropped keys
  // until one gives a string or the buffer is empty. WaitForKeyAvailable blocks but hands back no
  // key, so its caller polls afterwards.
  std::array<bool, 256> known{};
  const auto add = [&](PcKey key, PcModifiers modifiers) {
    // The result is dereferenced without a test, so every pair added below must have a BIOS key.
    known[machine::BiosKeyOf({key, modifiers})->scan_code] = true;
  };
  add(PcKey::kDigit2, kCtrlHeld);
  add(PcKey::kTab, kShiftHeld);
  for (char letter = 'A'; letter <= 'Z'; ++letter) add(machine::LetterKey(letter), kAltHeld);
  for (int number = 1; number <= 12; ++number) {
    for (const PcModifiers modifiers : {kNoModifiers, kShiftHeld, kCtrlHeld, kAltHeld}) {
      add(machine::FunctionKey(number), modifiers);
    }
  }
  for (const PcKey key :
       {PcKey::kHome, PcKey::kUp, PcKey::kPageUp, PcKey::kLeft, PcKey::kRight, PcKey::kEnd,
        PcKey::kDown, PcKey::kPageDown, PcKey::kInsert, PcKey::kDelete}) {
    add(key, kNoModifiers);
  }
  for (const PcKey key : {PcKey::kPrintScreen, PcKey::kLeft, PcKey::kRight, PcKey::kEnd,
                          PcKey::kPageDown, PcKey::kHome, PcKey::kPageUp}) {
    add(key, kCtrlHeld);
  }
  for (int digit = 0; digit <= 9; ++digit) add(machine::DigitKey(digit), kAltHeld);
  add(PcKey::kMinus, kAltHeld);
  add(PcKey::kEquals, kAltHeld);
  return known;
}

// Whether an extended key of this scan code is one the keyboard services deliver.
bool IsKnownExtendedScanCode(std::uint8_t scan_code) {
  // Built once, at the first call. A std::uint8_t index cannot leave the 256 entries.
  static const std::array<bool, 256> kKnown = KnownExtendedScanCodes();
  return kKnown[scan_code];
}

}  // namespace

std::optional<KeyString> KeyStringFromBiosKey(machine::BiosKey key) {
  // An empty string rather than nullopt: PollKey returns it at once as if no key waited, where
  // nullopt would make it read the next key.
  if (key.character == 0xFD) return KeyString{};  // this key is lost
  // The enhanced services prefix grey keys with E0h (and some with F0h): they read as extended.
  if (key.character != 0 && key.character != 0xE0 && key.character != 0xF0) {
    return KeyStringOf(key.character);
  }
  if (key.character == 0 && key.scan_code == 0) return std::nullopt;  // Ctrl-Break's marker
  if (!IsKnownExtendedScanCode(key.scan_code)) return std::nullopt;
  // Two bytes mark an extended key. Left arrow, scan code 4Bh, gives 0 and 4Bh whether its
  // character was 0 or E0h, so grey and keypad arrows read alike.
  KeyString extended(2, '\0');
  extended[1] = static_cast<char>(key.scan_code);
  return extended;
}

KeyString KeyPolling::PollKey() {
  if (streams_.input_redirected()) {
    const auto byte = streams_.ReadInputByte();
    if (!byte) EndProgram();
    return KeyStringOf(*byte);
  }
  for (;;) {
    const auto key = keyboard_.TakeKey();
    if (!key) return KeyString{};
    if (auto result = KeyStringFromBiosKey(*key)) return *result;
  }
}

void KeyPolling::WaitForKeyAvailable() {
  if (streams_.input_redirected()) return;
  if (keyboard_.WaitForKey() == machine::WaitOutcome::kEndRequested) EndProgram();
}

void BeginInputWait(const ConsoleEvents& events) {
  events.Notify([](ConsoleObserver& o) { o.OnInputWaitBegins(); });
}

}  // namespace vurnu::console
