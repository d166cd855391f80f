// SPDX-License-Identifier: GPL-2.0-or-later
// Reading the keyboard as the game does: PollKey's key strings and the exact comparison.
// Key string: "" when no key waits, one byte for an ordinary key, or 0 and the scan code for an
// extended key.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/console_events.h"
#include "machine/keyboard.h"
#include "machine/keyboard_buffer.h"
#include "machine/standard_streams.h"

namespace vurnu::console {

using KeyString = std::string;

// Equal only with the same length and the same bytes; case matters, nothing is trimmed.
inline bool ExactlyEqual(std::string_view a, std::string_view b) {
  return a == b;
}

// The one-character key string of a code (13 for Enter, 27 for Esc).
inline KeyString KeyStringOf(std::uint8_t code) {
  return KeyString(1, static_cast<char>(code));
}

// What one key taken from the buffer gives: a key string (possibly "" for a lost FDh key), or
// nullopt when the key is dropped and the next one should be read.
std::optional<KeyString> KeyStringFromBiosKey(machine::BiosKey key);

class KeyPolling {
 public:
  KeyPolling(machine::Keyboard& keyboard, machine::StandardStreams& streams)
      : keyboard_(keyboard), streams_(streams) {}

  // Never waits for the keyboard. Redirected standard input is read byte by byte instead (a
  // file read waits); its end ends the run as the orderly end does.
  KeyString PollKey();

  // Blocks until PollKey may have something new: a key in the buffer. Ends the run when the
  // machine asks for it. Returns at once when standard input is redirected.
  void WaitForKeyAvailable();

 private:
  machine::Keyboard& keyboard_;
  machine::StandardStreams& streams_;
};

// Tells the outside (snapshots) that the game begins waiting for input.
void BeginInputWait(const ConsoleEvents& events);

}  // namespace vurnu::console
