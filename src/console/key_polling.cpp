// SPDX-License-Identifier: GPL-2.0-or-later
#include "console/key_polling.h"

#include "console/program_stop.h"

namespace vurnu::console {

bool IsKnownExtendedScanCode(std::uint8_t s) {
  return s == 0x03 || s == 0x0F || (s >= 0x10 && s <= 0x19) || (s >= 0x1E && s <= 0x26) ||
         (s >= 0x2C && s <= 0x32) || (s >= 0x3B && s <= 0x44) || s == 0x47 || s == 0x48 ||
         s == 0x49 || s == 0x4B || s == 0x4D || (s >= 0x4F && s <= 0x53) ||
         (s >= 0x54 && s <= 0x8C);
}

std::optional<KeyString> KeyStringFromBiosKey(machine::BiosKey key) {
  if (key.character == 0xFD) return KeyString{};  // this key is lost
  // The enhanced services prefix grey keys with E0h (and some with F0h): they read as extended.
  if (key.character != 0 && key.character != 0xE0 && key.character != 0xF0) {
    return KeyStringOf(key.character);
  }
  if (key.character == 0 && key.scan_code == 0) return std::nullopt;  // Ctrl-Break's marker
  if (!IsKnownExtendedScanCode(key.scan_code)) return std::nullopt;
  KeyString extended(2, '\0');
  extended[1] = static_cast<char>(key.scan_code);
  return extended;
}

KeyString KeyPolling::PollKey() {
  if (machine_.streams().input_redirected()) {
    const auto byte = machine_.streams().ReadInputByte();
    if (!byte) EndProgram();
    return KeyStringOf(*byte);
  }
  for (;;) {
    const auto key = machine_.TakeKey();
    if (!key) return KeyString{};
    if (auto result = KeyStringFromBiosKey(*key)) return *result;
  }
}

void KeyPolling::WaitForKeyAvailable() {
  if (machine_.streams().input_redirected()) return;
  if (machine_.WaitForKey() == machine::WaitOutcome::kEndRequested) EndProgram();
}

void BeginInputWait(machine::Machine& machine) {
  machine.Notify([](machine::MachineObserver& o) { o.OnInputWaitBegins(); });
}

}  // namespace vurnu::console
