// SPDX-License-Identifier: GPL-2.0-or-later
// The real clock: the timer thread's ticks on the steady clock, asleep while nothing sounds,
// and the audio device that takes the ticks over while sound plays.
//
// Who owns the clock, and how it changes hands (mutex_ orders each change):
//   - the timer thread, from the start; while nothing sounds it sleeps, and on waking it
//     counts the ticks that passed meanwhile, in silence;
//   - when sound starts, the timer opens the device (counting the time that takes as
//     silence), sets device_has_clock_ and starts it: from then on only the device's callback
//     advances ticks, and the timer sleeps until it is given the clock back;
//   - the callback, between two of its ticks, clears device_has_clock_ (ReturnClock) and
//     advances no more; the timer's ticks follow on from that moment, and the timer closes
//     the device. Sound that starts meanwhile opens it again.
// So every tick is advanced by exactly one thread, and each owner starts from the tick the
// other reached.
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

void Machine::StopClock() {
  if (!timer_thread_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    timer_stop_ = true;
  }
  timer_wake_.notify_all();
  timer_thread_.join();
}

void Machine::PassIdleTicks(std::uint64_t count) {
  // Without sinks nobody hears the silence: only the count moves on.
  if (tick_sinks_.empty()) {
    ticks_ += count;
    return;
  }
  for (std::uint64_t i = 0; i < count; ++i) AdvanceTick(/*run_player=*/false);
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

}  // namespace vurnu::machine
