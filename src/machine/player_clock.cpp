// SPDX-License-Identifier: GPL-2.0-or-later
// The player clock: who advances its ticks, and how it goes back and forth between the timer
// thread and the audio device on the real clock. The functions below follow a tune from start to
// end; read them top to bottom:
//
//   1. StartClock() starts the timer thread, TimerThreadMain(). While nothing sounds it sleeps,
//      and on waking it counts the ticks that passed meanwhile, in silence (PassIdleTicks).
//   2. The game starts a tune: the player (sound/player.cpp) calls NotifyPlayerStarted(), which
//      wakes the timer. A key into a full buffer does the same for the keyboard's beep.
//   3. The timer opens the audio device (ClockDevice::Open: SdlAudioDevice in frontend/audio),
//      counting the time that takes as silence, and lends it the clock (LendClockToDevice): it
//      sets device_has_clock_, starts the device and sleeps until it has the clock back.
//   4. The device's callback (SdlAudioDevice::Fill, then ClockedSynth::Render) advances the
//      machine one tick for each tick's worth of samples it plays: AdvanceOneTick() runs the
//      player (Player::OnPlayerTick), which sets the speaker; the sinks (a WAV file, the
//      speaker log) hear the tick, a game waiting for the player is woken if its condition
//      holds, and the callback renders the speaker as the tick left it.
//   5. After a second in which nothing sounded, the callback, between two of its ticks, gives
//      the clock back (ReturnClock) and advances no more. The timer wakes, ticks on from that
//      moment, closes the device (ClockDevice::Close) and sleeps as in 1; sound that starts
//      meanwhile opens the device again.
//   6. StopClock() ends the timer thread at the end of the run.
//
// Without a device (or when it does not open) the timer advances the ticks itself, on the
// steady clock. On the virtual clock the waits advance them (WaitForPlayer, Pause, WaitForKey in
// machine.cpp); in a web page the page's audio does, as a device would (frontend/browser).
// mutex_ orders every change of owner: each tick is advanced by exactly one thread, and each
// owner starts from the tick the other reached.
#include <chrono>

#include "machine/machine.h"

namespace vurnu::machine {
namespace {

using Clock = std::chrono::steady_clock;

// The steady-clock times of the timer's ticks.
class TickSchedule {
 public:
  TickSchedule() { RestartAt(Clock::now()); }

  Clock::time_point next_tick() const { return next_tick_; }
  void Advance() { next_tick_ += period_; }
  // How many ticks were due by `now`; the schedule moves past them.
  std::uint64_t TakeDue(Clock::time_point now) {
    if (now < next_tick_) return 0;
    const auto due = static_cast<std::uint64_t>((now - next_tick_) / period_) + 1;
    next_tick_ += static_cast<Clock::rep>(due) * period_;
    return due;
  }
  // The next tick falls one period after `now`.
  void RestartAt(Clock::time_point now) { next_tick_ = now + period_; }

 private:
  const Clock::duration period_ = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(kPlayerTickSeconds));
  Clock::time_point next_tick_;
};

}  // namespace

void Machine::StartClock() {
  if (clock_ != ClockKind::kReal || timer_thread_.joinable()) return;
  timer_stop_ = false;
  timer_thread_ = std::thread([this] { TimerThreadMain(); });
}

void Machine::NotifyPlayerStarted() {
  NotifySoundStarted();
}

void Machine::NotifySoundStarted() {
  // Taken and let go, so the timer cannot miss the start between its check and its sleep.
  { std::lock_guard lock(mutex_); }
  timer_wake_.notify_all();
  if (host_waits_ != nullptr) host_waits_->SoundStarted();
}

void Machine::TimerThreadMain() {
  // The tick count follows the steady clock from the start, silences included, so the speaker
  // log and a recording keep real time. While the player is idle the thread sleeps and counts
  // the ticks that passed when it wakes: with sinks to hear the silence, every kIdleStep at
  // least, so none of them gets a long stretch at once.
  constexpr auto kIdleStep = std::chrono::milliseconds(500);
  TickSchedule schedule;
  for (;;) {
    bool stopping = false;
    {
      // Sleep while the player is idle: a waiting game costs nothing.
      std::unique_lock lock(mutex_);
      const auto wake = [&] { return timer_stop_ || SoundRunning(); };
      if (tick_sinks_.empty()) {
        timer_wake_.wait(lock, wake);
      } else {
        timer_wake_.wait_for(lock, kIdleStep, wake);
      }
      stopping = timer_stop_;
    }
    // The ticks that passed while the player was idle: the music starts from now.
    PassIdleTicks(schedule.TakeDue(Clock::now()));
    if (stopping) return;
    if (!SoundRunning()) continue;  // woken only to count the silence
    if (clock_device_ != nullptr && clock_device_->Open()) {
      // Opening the device took a while, in silence; the sound begins on the device.
      PassIdleTicks(schedule.TakeDue(Clock::now()));
      if (!LendClockToDevice()) return;
      // The device's last tick was a moment ago: the timer's ticks follow on from it.
      schedule.RestartAt(Clock::now());
      clock_device_->Close();
      continue;
    }
    // No device to hear it: the timer plays the sound itself.
    while (SoundRunning()) {
      {
        std::unique_lock lock(mutex_);
        if (timer_wake_.wait_until(lock, schedule.next_tick(), [&] { return timer_stop_; })) {
          return;
        }
      }
      AdvanceOneTick();
      schedule.Advance();
      // After a long stall (a suspended process) the player resumes from now instead of racing
      // to catch up; the stall passes as idle ticks.
      const auto now = Clock::now();
      if (now - schedule.next_tick() > std::chrono::milliseconds(250)) {
        PassIdleTicks(schedule.TakeDue(now));
      }
    }
  }
}

void Machine::PassIdleTicks(std::uint64_t count) {
  // Without sinks nobody hears the silence: only the count moves on.
  if (tick_sinks_.empty()) {
    ticks_ += count;
    return;
  }
  for (std::uint64_t i = 0; i < count; ++i) AdvanceTick(/*run_player=*/false);
}

bool Machine::LendClockToDevice() {
  {
    std::lock_guard lock(mutex_);
    device_has_clock_ = true;
  }
  clock_device_->Start();
  std::unique_lock lock(mutex_);
  timer_wake_.wait(lock, [&] { return timer_stop_ || !device_has_clock_; });
  // Stopping: the device keeps the clock until the audio output closes it.
  return !device_has_clock_;
}

Tick Machine::AdvanceOneTick() {
  return AdvanceTick(/*run_player=*/true);
}

Tick Machine::AdvanceTick(bool run_player) {
  const std::uint64_t tick = ++ticks_;
  if (run_player && tick_listener_ != nullptr) tick_listener_->OnPlayerTick();
  // A tick that passed unheard (the clock was asleep) leaves the keyboard's beep to the ticks
  // that sound after it.
  const SpeakerState state = run_player ? HeardSpeaker() : speaker_.state();
  for (TickSink* sink : tick_sinks_) sink->OnTickDone(tick, state);
  if (player_waiting_.load()) {
    bool wake = false;
    {
      std::lock_guard lock(mutex_);
      if (player_wait_done_ != nullptr && !player_wait_met_) {
        player_wait_met_ = (*player_wait_done_)();
        wake = player_wait_met_ || !PlayerRunning();
      }
    }
    if (wake) NotifyChanged();
  }
  return {tick, state};
}

SpeakerState Machine::HeardSpeaker() {
  const SpeakerState player_state = speaker_.state();
  std::uint32_t left = keyboard_beep_ticks_left_.load();
  while (left > 0 && !keyboard_beep_ticks_left_.compare_exchange_weak(left, left - 1)) {
  }
  if (left == 0) return player_state;
  // A change count of its own, so the beep and the note after it each start a new wave.
  return {kKeyboardBeepDivisor, player_state.change_count ^ (0x80000000u | keyboard_beeps_.load())};
}

bool Machine::ReturnClock() {
  {
    std::lock_guard lock(mutex_);
    // A tune or a beep that began since the device's last tick: the device plays it.
    if (SoundRunning()) return false;
    device_has_clock_ = false;
  }
  timer_wake_.notify_all();
  return true;
}

void Machine::StopClock() {
  if (!timer_thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    timer_stop_ = true;
  }
  timer_wake_.notify_all();
  timer_thread_.join();
}

}  // namespace vurnu::machine
