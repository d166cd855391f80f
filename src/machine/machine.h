// SPDX-License-Identifier: GPL-2.0-or-later
// The emulated PC that the game code talks to: display, keyboard buffer, speaker, player clock
// and standard streams, and the blocking waits that stand in for the original's busy polls.
// What needs only part of it takes a view: the keys (keyboard.h), the player clock
// (player_clock.h), the screen (screen.h) or the standard streams (standard_streams.h).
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

#include "machine/host_waits.h"
#include "machine/keyboard.h"
#include "machine/player_clock.h"
#include "machine/screen.h"
#include "machine/speaker.h"
#include "machine/standard_streams.h"
#include "machine/wait_outcome.h"

namespace vurnu::machine {

class Machine;

// Types keys into the buffer whenever the game waits for a key with the buffer empty: a key
// script, say. Called on the game thread.
class KeySource {
 public:
  virtual ~KeySource() = default;
  // Types the next keys; time may pass meanwhile (Machine::Pause). False when there are no
  // more: the run then ends.
  virtual bool TypeKeys(Machine& machine) = 0;
};

class Machine final : public Keyboard, public PlayerClock {
 public:
  Machine(ClockKind clock, StandardStreams& streams);
  ~Machine() override;
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  ClockKind clock_kind() const { return clock_; }
  // Before the game starts; the host must outlive the run. A host that takes the waits owns
  // the clock as well: StartClock() is not called, the host advances the ticks.
  void SetHostWaits(HostWaits* host) { host_waits_ = host; }

  // ---- Display: written by the game thread through Screen::Update(), read under its lock.
  Screen& screen() { return screen_; }
  const Screen& screen() const { return screen_; }

  // ---- Keyboard (keyboard.h).
  bool PushKey(BiosKey key) override;
  std::optional<BiosKey> TakeKey() override;
  void FlushKeys() override;
  bool HasKey() override;
  void SetInteractiveKeys(bool interactive) override { interactive_keys_ = interactive; }
  WaitOutcome WaitForKey() override;
  void SetLineInputActive(bool active) override;
  void RequestEnd() override;
  bool end_requested() const override { return end_requested_.load(); }
  // Before the game starts; the source must outlive the run.
  void SetKeySource(KeySource* source) { key_source_ = source; }
  // Before the game starts; the observer must outlive the run.
  void SetKeyObserver(KeyObserver* observer) { key_observer_ = observer; }
  void Interrupt() override;

  // ---- Player clock (player_clock.h).
  Speaker& speaker() override { return speaker_; }
  void InstallTickListener(TickListener* listener) override { tick_listener_ = listener; }
  void NotifyPlayerStarted() override;
  WaitOutcome WaitForPlayer(const std::function<bool()>& done) override;
  Tick AdvanceOneTick() override;
  bool ReturnClock() override;
  std::uint64_t ticks() const override { return ticks_.load(); }
  void AddTickSink(TickSink* sink);
  // Real clock: the audio device that plays the sound and ticks the clock while it does
  // (null: the timer ticks it unheard). Before StartClock(); the device must outlive the clock.
  void SetClockDevice(ClockDevice* device) { clock_device_ = device; }
  // Lets time pass: real sleep, or ticks advanced in a virtual run.
  WaitOutcome Pause(std::chrono::milliseconds duration);
  // Starts the real clock's timer thread. Its ticks follow the steady clock from here on, idle
  // stretches included, except while it has lent the clock to the clock device.
  void StartClock();
  void StopClock();

  // ---- Standard streams.
  StandardStreams& streams() { return streams_; }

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
