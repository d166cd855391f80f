// SPDX-License-Identifier: GPL-2.0-or-later
// The machine as the keys see it: the type-ahead buffer, the game's wait for a key, and the end
// of the run, which every wait watches (a closed window ends the run as a key would wake it).
// The console reads keys through it; front-ends and key scripts type into it. The machine
// (machine.h) is one.
#pragma once

#include <optional>

#include "machine/keyboard_buffer.h"
#include "machine/wait_outcome.h"

namespace vurnu::machine {

class Keyboard {
 public:
  virtual ~Keyboard() = default;

  // From a front-end or a key script; false when the buffer is full and the key was dropped,
  // which sounds the keyboard's short beep.
  virtual bool PushKey(BiosKey key) = 0;
  virtual std::optional<BiosKey> TakeKey() = 0;
  virtual void FlushKeys() = 0;
  virtual bool HasKey() = 0;
  // A front-end that delivers keys from a person (window, terminal) says so here; without one
  // and without a script, a virtual run has nothing to wait for and ends.
  virtual void SetInteractiveKeys(bool interactive) = 0;
  // Blocks until a key is in the buffer. Virtual clock: lets playing music run to its end
  // first. Ends the run when the key source has no more keys or an end is requested.
  virtual WaitOutcome WaitForKey() = 0;

  // While a line input waits, Ctrl-C is a key that stops the program; an interrupt from outside
  // (SIGINT) then types it, and at any other time ends the run.
  virtual void SetLineInputActive(bool active) = 0;
  virtual void Interrupt() = 0;

  // Ending the run: window closed, a signal, a used-up key script.
  virtual void RequestEnd() = 0;
  virtual bool end_requested() const = 0;
};

// Hears the keyboard as the game meets it: every key that goes into the type-ahead buffer,
// and every moment the game begins to wait for a key with the buffer empty (after a virtual
// run's music has run to its end), in the order they happen. A key recorder. Called with the
// machine's lock held, on the thread that typed the key or on the game thread: it must not
// call the machine, and must be quick (the audio device's thread may wait for the lock).
class KeyObserver {
 public:
  virtual ~KeyObserver() = default;
  virtual void OnKeyTyped(BiosKey key) = 0;
  virtual void OnKeyWaitBegins() = 0;
};

}  // namespace vurnu::machine
