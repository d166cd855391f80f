// SPDX-License-Identifier: GPL-2.0-or-later
// The host of a machine that has no thread to spare for the game (a web page): every wait of
// the game suspends into the host instead of blocking on the machine's condition variable, and
// the host resumes it once something it waits for may have changed. Without one, the waits
// block as on any other host.
#pragma once

#include <chrono>
#include <optional>

namespace vurnu::machine {

// What a wait that suspends waits for: a key (the buffer is empty), the player, or time to pass.
enum class WaitKind { kKey, kPlayer, kPause };

class HostWaits {
 public:
  virtual ~HostWaits() = default;
  // Game thread: returns once Wake() has been called since the last return, or once `timeout`
  // has passed (no timeout: only when woken). The machine holds none of its locks meanwhile.
  virtual void Suspend(WaitKind waiting_for, std::optional<std::chrono::milliseconds> timeout) = 0;
  // Something a wait may be waiting for has changed: a key, a tick, an end request. Called from
  // within any machine call, so it must not run the game before it returns.
  virtual void Wake() = 0;
  // The player or the keyboard's beep began to sound: the host's clock must run.
  virtual void SoundStarted() = 0;
};

}  // namespace vurnu::machine
