// SPDX-License-Identifier: GPL-2.0-or-later
// The page's side of the game, which has one thread there. A wait of the game suspends it into
// the page (the wasm stack unwound by Asyncify, the page's events running meanwhile), and the
// page resumes it from a microtask once it is woken, never inside the wasm call that woke it.
//
// The page provides `Module.pageHost` with:
//   suspend(waitingFor, timeoutMs)
//                       a promise the page resolves once wake() has been called or the time is
//                       up (timeoutMs < 0: no time limit); waitingFor is "key" (the keyboard
//                       buffer is empty), "player" or "pause"
//   wake()              resolves the pending suspend() from a microtask
//   soundStarted()      starts the page's audio output, which then owns the clock
//   inputWaitBegins()   the game begins to wait for input: the page shows the screen now
#pragma once

#include <functional>

#include "console/console_events.h"
#include "machine/host_waits.h"

namespace vurnu::frontend {

class PageHost : public machine::HostWaits, public console::ConsoleObserver {
 public:
  // `on_sound_started` hears the start of sound before the page does.
  explicit PageHost(std::function<void()> on_sound_started)
      : on_sound_started_(std::move(on_sound_started)) {}

  void Suspend(machine::WaitKind waiting_for,
               std::optional<std::chrono::milliseconds> timeout) override;
  void Wake() override;
  void SoundStarted() override;
  void OnInputWaitBegins() override;

  // The game is suspended and has been woken: it runs next, before the clock should go on.
  bool game_woken() const { return suspended_ && woken_; }

 private:
  std::function<void()> on_sound_started_;
  bool suspended_ = false;
  bool woken_ = false;
};

}  // namespace vurnu::frontend
