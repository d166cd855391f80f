// SPDX-License-Identifier: GPL-2.0-or-later
// The real clock's timer thread: the player's ticks on the steady clock, asleep while nothing
// sounds.
#include "machine/machine.h"

namespace vurnu::machine {

void Machine::StartClock() {
  if (clock_ != ClockKind::kReal || audio_device_owns_clock_ || timer_thread_.joinable()) return;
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
  using Clock = std::chrono::steady_clock;
  const auto tick_period = std::chrono::duration_cast<Clock::duration>(
      std::chrono::duration<double>(kPlayerTickSeconds));
  // The tick count follows the steady clock from the start, silences included, so the speaker
  // log and a recording keep real time. While the player is idle the thread sleeps and counts
  // the ticks that passed when it wakes: with sinks to hear the silence, every kIdleStep at
  // least, so none of them gets a long stretch at once.
  constexpr auto kIdleStep = std::chrono::milliseconds(500);
  auto next_tick = Clock::now() + tick_period;
  const auto pass_time_until = [&](Clock::time_point now) {
    if (now < next_tick) return;
    const auto passed = static_cast<std::uint64_t>((now - next_tick) / tick_period) + 1;
    next_tick += static_cast<Clock::rep>(passed) * tick_period;
    PassIdleTicks(passed);
  };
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
    pass_time_until(Clock::now());
    if (stopping) return;
    while (SoundRunning()) {
      {
        std::unique_lock lock(mutex_);
        if (timer_wake_.wait_until(lock, next_tick, [&] { return timer_stop_; })) return;
      }
      AdvanceOneTick();
      next_tick += tick_period;
      // After a long stall (a suspended process) the player resumes from now instead of racing
      // to catch up; the stall passes as idle ticks.
      if (Clock::now() - next_tick > std::chrono::milliseconds(250)) pass_time_until(Clock::now());
    }
  }
}

}  // namespace vurnu::machine
