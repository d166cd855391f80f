// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/keys/typed_keys.h"

#include "machine/cp437.h"

namespace vurnu::frontend {
namespace {

using machine::BiosKey;
using machine::PcKey;
using machine::PcModifiers;

bool IsTypewriterKey(PcKey key) {
  return key <= PcKey::kNonUsBackslash && key != PcKey::kEscape && key != PcKey::kBackspace &&
         key != PcKey::kTab && key != PcKey::kEnter;
}

bool IsKeypadCursorKey(PcKey key) {
  return (key >= PcKey::kKeypad0 && key <= PcKey::kKeypad9) || key == PcKey::kKeypadPeriod;
}

bool IsKeypadSign(PcKey key) {
  return key >= PcKey::kKeypadPlus && key <= PcKey::kKeypadDivide;
}

}  // namespace

std::optional<BiosKey> KeyTypedWithoutText(PcKey key, std::optional<char> layout_letter,
                                           HostModifiers m) {
  const PcModifiers pc{.shift = m.shift, .ctrl = m.ctrl, .alt = m.alt};
  if (IsTypewriterKey(key)) {
    // Alone or with Shift the key types text; Ctrl and Alt together are AltGr on some systems.
    if (m.ctrl == m.alt) return std::nullopt;
    // Ctrl and Alt go with the letter the layout puts there.
    if (layout_letter) key = machine::LetterKey(*layout_letter);
    return machine::BiosKeyOf({key, pc});
  }
  if (IsKeypadCursorKey(key)) {
    // With Num Lock on, the keypad's digits come as text; Alt on the keypad is the system's
    // character entry.
    if (m.alt || (m.num_lock && !m.shift && !m.ctrl)) return std::nullopt;
    return machine::BiosKeyOf({key, pc});
  }
  if (IsKeypadSign(key) && !m.ctrl && !m.alt) return std::nullopt;  // its sign comes as text
  return machine::BiosKeyOf({key, pc});
}

std::vector<BiosKey> KeysOfText(std::string_view utf8, std::uint8_t scan_code) {
  std::vector<BiosKey> keys;
  while (!utf8.empty()) {
    std::size_t consumed = 0;
    const std::optional<char32_t> character = machine::DecodeUtf8(utf8, consumed);
    utf8.remove_prefix(consumed);
    if (!character || *character < 0x20 || *character == 0x7F) continue;
    if (const auto byte = machine::UnicodeToCp437(*character)) keys.push_back({*byte, scan_code});
  }
  return keys;
}

}  // namespace vurnu::frontend
