// SPDX-License-Identifier: GPL-2.0-or-later
// The emulated PC that the game code talks to: display, keyboard buffer, speaker, player clock
// and standard streams, and the blocking waits that stand in for the original's busy polls.
//
// Threads: the game thread runs the game flow and is the only writer of the screen.
// Front-ends push keys and read the screen (under its lock) from their own thread.
// The clock's owner (audio callback, timer thread, or the waits themselves in a virtual run)
// calls AdvanceOneTick().
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "machine/keyboard_buffer.h"
#include "machine/screen.h"
#include "machine/speaker.h"
#include "machine/standard_streams.h"

namespace vurnu::machine {

enum class ClockKind { kReal, kVirtual };
// kPlayerIdle: only from WaitForPlayer, when the player went idle before its condition held.
enum class WaitOutcome { kReady, kEndRequested, kPlayerIdle };

// One player tick: 2,048 timer periods of 1 / 1,193,180 s (about 1.716 ms).
inline constexpr std::uint32_t kTimerPeriodsPerPlayerTick = 2048;
inline constexpr double kPlayerTickSeconds =
    static_cast<double>(kTimerPeriodsPerPlayerTick) / kTimerInputHz;

// Player ticks closest to a span of milliseconds.
std::uint64_t PlayerTicksForMilliseconds(std::uint64_t milliseconds);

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
// it back (Machine::ReturnClock) once everything has been silent for a while. An idle device
// still wakes the process, so the timer then closes it and sleeps. Called on the timer thread.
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

class Machine;

// The host of a machine that has no thread to spare for the game (a web page): every wait of
// the game suspends into the host instead of blocking on the machine's condition variable, and
// the host resumes it once something it waits for may have changed. Without one, the waits
// block as on any other host.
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

// Types keys into the buffer whenever the game waits for a key with the buffer empty: a key
// script, say. Called on the game thread.
class KeySource {
 public:
  virtual ~KeySource() = default;
  // Types the next keys; time may pass meanwhile (Machine::Pause). False when there are no
  // more: the run then ends.
  virtual bool TypeKeys(Machine& machine) = 0;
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

class Machine {
 public:
  Machine(ClockKind clock, StandardStreams& streams);
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  ClockKind clock_kind() const { return clock_; }
  // Before the game starts; the host must outlive the run. A host that takes the waits owns
  // the clock as well: StartClock() is not called, the host advances the ticks.
  void SetHostWaits(HostWaits* host) { host_waits_ = host; }

  // ---- Display: written by the game thread through Screen::Update(), read under its lock.
  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }

  // ---- Keyboard.
  // From a front-end or a key script; false when the buffer is full and the key was dropped,
  // which sounds the keyboard's short beep.
  bool PushKey(BiosKey key);
  std::optional<BiosKey> TakeKey();
  void FlushKeys();
  bool HasKey();
  // Before the game starts; the source must outlive the run.
  void SetKeySource(KeySource* source) { key_source_ = source; }
  // Before the game starts; the observer must outlive the run.
  void SetKeyObserver(KeyObserver* observer) { key_observer_ = observer; }
  // A front-end that delivers keys from a person (window, terminal) says so here; without one
  // and without a script, a virtual run has nothing to wait for and ends.
  void SetInteractiveKeys(bool interactive) { interactive_keys_ = interactive; }
  // Blocks until a key is in the buffer. Virtual clock: lets playing music run to its end
  // first. Ends the run when the key source has no more keys or an end is requested.
  WaitOutcome WaitForKey();

  // ---- Player clock.
  void InstallTickListener(TickListener* listener) { tick_listener_ = listener; }
  void AddTickSink(TickSink* sink);
  // Real clock: the audio device that plays the sound and ticks the clock while it does
  // (null: the timer ticks it unheard). Before StartClock(); the device must outlive the clock.
  void SetClockDevice(ClockDevice* device) { clock_device_ = device; }
  // Runs the player for one tick and tells the sinks; called only by the clock's owner, which
  // gets the speaker back (an audio device renders it).
  Tick AdvanceOneTick();
  // The clock device's callback, between two of its ticks, gives the clock back: the timer
  // thread ticks on from the next one and closes the device. False while sound runs (the
  // player plays, or the keyboard beeps): the device keeps the clock. After true the device
  // advances no more ticks.
  bool ReturnClock();
  std::uint64_t ticks() const { return ticks_.load(); }
  // Wakes the timer thread of a real clock when the player starts.
  void NotifyPlayerStarted();
  // Blocks until done() holds (kReady), the player is idle (kPlayerIdle, unless done() holds
  // then), or an end is requested. done() is checked at once and after every tick, by the
  // clock's owner: a state that lasts one tick is seen, however many ticks the owner advances
  // at once (an audio device, a buffer at a time). So done() may only read atomics, of the
  // player or the tick count. One waiter at a time (the game thread). Virtual clock: advances
  // the ticks itself.
  WaitOutcome WaitForPlayer(const std::function<bool()>& done);
  // Lets time pass: real sleep, or ticks advanced in a virtual run.
  WaitOutcome Pause(std::chrono::milliseconds duration);
  // Starts the real clock's timer thread. Its ticks follow the steady clock from here on, idle
  // stretches included, except while it has lent the clock to the clock device.
  void StartClock();
  void StopClock();

  Speaker& speaker() { return speaker_; }

  // ---- Standard streams.
  StandardStreams& streams() { return streams_; }

  // While a line input waits, Ctrl-C is a key that stops the program; an interrupt from outside
  // (SIGINT) then types it, and at any other time ends the run.
  void SetLineInputActive(bool active);
  void Interrupt();

  // ---- Ending the run: window closed, a signal, a used-up key script.
  void RequestEnd();
  bool end_requested() const { return end_requested_.load(); }

 private:
  // One tick for the sinks; the player and the keyboard's beep advance only with `run_player`.
  Tick AdvanceTick(bool run_player);
  // Real clock: time that passed while the player was idle, as that many ticks of it.
  void PassIdleTicks(std::uint64_t count);
  void RunMusicToEnd();
  // True when the buffer is empty, which begins a wait for a key (the observer hears it);
  // decided under the lock, so that no key typed meanwhile falls between.
  bool BeginKeyWait();
  bool PlayerRunning() const { return tick_listener_ != nullptr && tick_listener_->IsRunning(); }
  // The clock must run while the player plays or the keyboard beeps.
  bool SoundRunning() const { return PlayerRunning() || keyboard_beep_ticks_left_.load() > 0; }
  // The speaker as it is heard: the keyboard's beep sounds over whatever the player left on it.
  SpeakerState HeardSpeaker();
  void TimerThreadMain();
  // The device plays until it gives the clock back; false when the clock stops meanwhile.
  bool LendClockToDevice();
  void WakeForEnd();
  // Tells the waits that something changed; and the clock, that sound began.
  void NotifyChanged();
  void NotifySoundStarted();
  // Game thread, holding `lock` on mutex_: blocks until done() holds (true) or `deadline` has
  // passed (false).
  template <typename Done>
  bool WaitChanged(std::unique_lock<std::mutex>& lock, WaitKind waiting_for, Done done,
                   std::optional<std::chrono::steady_clock::time_point> deadline = std::nullopt);

  const ClockKind clock_;
  StandardStreams& streams_;

  Screen screen_;

  std::mutex mutex_;  // guards the keyboard buffer and the waits below
  std::condition_variable changed_;
  KeyboardBuffer keyboard_;
  KeySource* key_source_ = nullptr;
  KeyObserver* key_observer_ = nullptr;
  bool interactive_keys_ = false;

  TickListener* tick_listener_ = nullptr;
  std::vector<TickSink*> tick_sinks_;
  std::atomic<std::uint64_t> ticks_{0};
  std::atomic<std::uint32_t> keyboard_beep_ticks_left_{0};
  std::atomic<std::uint32_t> keyboard_beeps_{0};  // counts beeps, so each starts a new wave
  // The game thread's wait for the player: its condition, and whether it has held; both
  // guarded by mutex_, the pointer also published by player_waiting_ for the clock's owner.
  std::atomic<bool> player_waiting_{false};
  const std::function<bool()>* player_wait_done_ = nullptr;
  bool player_wait_met_ = false;
  ClockDevice* clock_device_ = nullptr;
  bool device_has_clock_ = false;  // guarded by mutex_
  Speaker speaker_;

  std::thread timer_thread_;
  std::condition_variable timer_wake_;
  bool timer_stop_ = false;  // guarded by mutex_

  HostWaits* host_waits_ = nullptr;

  std::atomic<bool> end_requested_{false};
  std::atomic<bool> line_input_active_{false};
};

}  // namespace vurnu::machine
