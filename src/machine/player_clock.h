// SPDX-License-Identifier: GPL-2.0-or-later
// The machine as the sound sees it: the player clock, the speaker the player sets on its ticks,
// and the parts that plug into the clock (the player, the sinks that hear every tick, an audio
// device that owns the clock while sound plays). The sound code and the audio outputs depend
// on this view; the machine (machine.h) is one. player_clock.cpp tells how the clock changes
// hands.
#pragma once

#include <cstdint>
#include <functional>

#include "machine/player_ticks.h"
#include "machine/speaker.h"
#include "machine/wait_outcome.h"

namespace vurnu::machine {

enum class ClockKind { kReal, kVirtual };

// The music player installed by the sound code, advanced one player tick at a time.
class TickListener {
 public:
  virtual ~TickListener() = default;
  virtual void OnPlayerTick() = 0;
  // An idle player needs no ticks; the clock may sleep until it starts again.
  virtual bool IsRunning() const = 0;
};

// One player tick done: its number (from 1) and the speaker as it sounds from then on.
struct Tick {
  std::uint64_t number;
  SpeakerState speaker;
};

// Sees the speaker after every tick: a WAV file, the speaker log.
class TickSink {
 public:
  virtual ~TickSink() = default;
  virtual void OnTickDone(std::uint64_t tick, SpeakerState speaker) = 0;
};

// An audio device that plays the speaker on the real clock and owns the player clock while
// sound plays: the timer thread lends the clock to it when sound starts, and its callback gives
// it back (PlayerClock::ReturnClock) once everything has been silent for a while. An idle
// device still wakes the process, so the timer then closes it and sleeps. Called on the timer
// thread.
class ClockDevice {
 public:
  virtual ~ClockDevice() = default;
  // Opens the device, paused; true at once when it is open already. May take tens of ms.
  virtual bool Open() = 0;
  // Lets the open device play: its callback owns the clock from its first tick on.
  virtual void Start() = 0;
  // Closes the device, after its callback has given the clock back.
  virtual void Close() = 0;
};

class PlayerClock {
 public:
  virtual ~PlayerClock() = default;

  // ---- The player's side (the sound code, on the game thread and the player's tick).
  virtual Speaker& speaker() = 0;
  virtual void InstallTickListener(TickListener* listener) = 0;
  // Wakes the timer thread of a real clock when the player starts.
  virtual void NotifyPlayerStarted() = 0;
  // Blocks until done() holds (kReady), the player is idle (kPlayerIdle, unless done() holds
  // then), or an end is requested. done() is checked at once and after every tick, by the
  // clock's owner: a state that lasts one tick is seen, however many ticks the owner advances
  // at once (an audio device, a buffer at a time). So done() may only read atomics, of the
  // player or the tick count. One waiter at a time (the game thread). Virtual clock: advances
  // the ticks itself.
  virtual WaitOutcome WaitForPlayer(const std::function<bool()>& done) = 0;

  // ---- The owner's side (the audio device's callback while it owns the clock).
  // Runs the player for one tick and tells the sinks; called only by the clock's owner, which
  // gets the speaker back (an audio device renders it).
  virtual Tick AdvanceOneTick() = 0;
  // The clock device's callback, between two of its ticks, gives the clock back: the timer
  // thread ticks on from the next one and closes the device. False while sound runs (the
  // player plays, or the keyboard beeps): the device keeps the clock. After true the device
  // advances no more ticks.
  virtual bool ReturnClock() = 0;
  virtual std::uint64_t ticks() const = 0;
};

}  // namespace vurnu::machine
