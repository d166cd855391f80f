// SPDX-License-Identifier: GPL-2.0-or-later
#include "machine/machine.h"

#include <iostream>

#include "machine/pc_keyboard.h"

namespace vurnu::machine {

Machine::Machine(ClockKind clock, StandardStreams& streams) : clock_(clock), streams_(streams) {}

Machine::~Machine() {
  StopClock();
}

bool Machine::PushKey(BiosKey key) {
  bool accepted;
  {
    std::lock_guard lock(mutex_);
    accepted = keyboard_.Push(key);
    if (accepted && key_observer_ != nullptr) key_observer_->OnKeyTyped(key);
    if (!accepted && keyboard_beep_ticks_left_.load() == 0) {
      ++keyboard_beeps_;
      keyboard_beep_ticks_left_ = kKeyboardBeepTicks;
    }
  }
  NotifyChanged();
  if (!accepted) NotifySoundStarted();
  return accepted;
}

std::optional<BiosKey> Machine::TakeKey() {
  std::lock_guard lock(mutex_);
  return keyboard_.Pop();
}

void Machine::FlushKeys() {
  std::lock_guard lock(mutex_);
  keyboard_.Clear();
}

bool Machine::HasKey() {
  std::lock_guard lock(mutex_);
  return !keyboard_.empty();
}

bool Machine::BeginKeyWait() {
  std::lock_guard lock(mutex_);
  if (!keyboard_.empty()) return false;
  if (key_observer_ != nullptr) key_observer_->OnKeyWaitBegins();
  return true;
}

void Machine::RunMusicToEnd() {
  while (SoundRunning() && !end_requested()) AdvanceOneTick();
}

WaitOutcome Machine::WaitForKey() {
  for (;;) {
    if (end_requested()) return WaitOutcome::kEndRequested;
    if (HasKey()) return WaitOutcome::kReady;
    if (clock_ == ClockKind::kVirtual) RunMusicToEnd();
    if (!BeginKeyWait()) continue;  // a key came meanwhile
    if (key_source_ != nullptr) {
      if (key_source_->TypeKeys(*this)) continue;
      RequestEnd();
      return WaitOutcome::kEndRequested;
    }
    if (clock_ == ClockKind::kVirtual && !interactive_keys_) {
      std::cerr << "vurnu: no keys to wait for; ending the run\n";
      RequestEnd();
      return WaitOutcome::kEndRequested;
    }
    std::unique_lock lock(mutex_);
    WaitChanged(lock, WaitKind::kKey, [&] { return end_requested() || !keyboard_.empty(); });
  }
}

void Machine::AddTickSink(TickSink* sink) {
  tick_sinks_.push_back(sink);
}

void Machine::NotifyChanged() {
  changed_.notify_all();
  if (host_waits_ != nullptr) host_waits_->Wake();
}

template <typename Done>
bool Machine::WaitChanged(std::unique_lock<std::mutex>& lock, WaitKind waiting_for, Done done,
                          std::optional<std::chrono::steady_clock::time_point> deadline) {
  if (host_waits_ == nullptr) {
    if (!deadline) {
      changed_.wait(lock, done);
      return true;
    }
    return changed_.wait_until(lock, *deadline, done);
  }
  // The host runs everything else while the game is suspended, so the lock must be free then.
  while (!done()) {
    std::optional<std::chrono::milliseconds> timeout;
    if (deadline) {
      const auto now = std::chrono::steady_clock::now();
      if (now >= *deadline) return false;
      timeout = std::chrono::ceil<std::chrono::milliseconds>(*deadline - now);
    }
    lock.unlock();
    host_waits_->Suspend(waiting_for, timeout);
    lock.lock();
  }
  return true;
}

WaitOutcome Machine::WaitForPlayer(const std::function<bool()>& done) {
  if (clock_ == ClockKind::kVirtual) {
    while (!done() && PlayerRunning()) {
      if (end_requested()) return WaitOutcome::kEndRequested;
      AdvanceOneTick();
    }
    if (end_requested()) return WaitOutcome::kEndRequested;
    return done() ? WaitOutcome::kReady : WaitOutcome::kPlayerIdle;
  }
  std::unique_lock lock(mutex_);
  player_wait_done_ = &done;
  // Published before the first check: a tick that ends after it is checked by its owner.
  player_waiting_ = true;
  player_wait_met_ = done();
  WaitChanged(lock, WaitKind::kPlayer,
              [&] { return end_requested() || player_wait_met_ || !PlayerRunning(); });
  player_waiting_ = false;
  player_wait_done_ = nullptr;
  if (end_requested()) return WaitOutcome::kEndRequested;
  return player_wait_met_ || done() ? WaitOutcome::kReady : WaitOutcome::kPlayerIdle;
}

WaitOutcome Machine::Pause(std::chrono::milliseconds duration) {
  if (clock_ == ClockKind::kVirtual) {
    const std::uint64_t ticks = PlayerTicksForMilliseconds(
        static_cast<std::uint64_t>(duration.count() < 0 ? 0 : duration.count()));
    for (std::uint64_t i = 0; i < ticks && !end_requested(); ++i) AdvanceOneTick();
  } else {
    std::unique_lock lock(mutex_);
    WaitChanged(
        lock, WaitKind::kPause, [&] { return end_requested(); },
        std::chrono::steady_clock::now() + duration);
  }
  return end_requested() ? WaitOutcome::kEndRequested : WaitOutcome::kReady;
}

void Machine::SetLineInputActive(bool active) {
  std::lock_guard lock(mutex_);
  line_input_active_ = active;
}

void Machine::Interrupt() {
  {
    // Decided and done under the lock, so a line input cannot end in between and lose the key.
    std::lock_guard lock(mutex_);
    if (line_input_active_) {
      const BiosKey ctrl_c = *BiosKeyOf({PcKey::kC, {.ctrl = true}});
      if (keyboard_.Push(ctrl_c) && key_observer_ != nullptr) key_observer_->OnKeyTyped(ctrl_c);
    } else {
      end_requested_ = true;
    }
  }
  if (end_requested()) {
    WakeForEnd();
  } else {
    NotifyChanged();
  }
}

void Machine::RequestEnd() {
  {
    std::lock_guard lock(mutex_);
    end_requested_ = true;
  }
  WakeForEnd();
}

void Machine::WakeForEnd() {
  // Every kind of wait ends: key and player waits, pauses, the timer, a read of standard input.
  NotifyChanged();
  timer_wake_.notify_all();
  streams_.WakeReader();
}

}  // namespace vurnu::machine
