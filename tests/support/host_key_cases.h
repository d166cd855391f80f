// SPDX-License-Identifier: GPL-2.0-or-later
// What the tests of a host's key mapping (the window's, the page's) share: the modifiers they
// hold, and the keys typed as text such as "(45h, 12h)", which a failed comparison shows plainly.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "frontend/keys/typed_keys.h"
#include "machine/keyboard_buffer.h"

namespace vurnu::testing {

inline constexpr frontend::HostModifiers kNone{};
inline constexpr frontend::HostModifiers kShift{.shift = true};
inline constexpr frontend::HostModifiers kCtrl{.ctrl = true};
inline constexpr frontend::HostModifiers kAlt{.alt = true};
inline constexpr frontend::HostModifiers kAltGr{.alt_gr = true};
inline constexpr frontend::HostModifiers kNumLock{.num_lock = true};

constexpr machine::BiosKey Key(int character, int scan_code) {
  return {static_cast<std::uint8_t>(character), static_cast<std::uint8_t>(scan_code)};
}

inline std::string Describe(const std::vector<machine::BiosKey>& keys) {
  std::string text;
  for (const machine::BiosKey key : keys) {
    char pair[16];
    std::snprintf(pair, sizeof pair, "(%02Xh, %02Xh)", key.character, key.scan_code);
    text += pair;
  }
  return text.empty() ? "none" : text;
}

inline std::string Describe(const std::optional<machine::BiosKey>& key) {
  return key ? Describe(std::vector{*key}) : "none";
}

}  // namespace vurnu::testing
