// SPDX-License-Identifier: GPL-2.0-or-later
// The PC speaker as timer channel 2 drives it: off, or a square wave of 1,193,180 / divisor Hz.
// Set from the player's tick (or the game thread while the player is held off); read by the
// audio output after every tick. Lock-free.
#pragma once

#include <atomic>
#include <cstdint>

namespace vurnu::machine {

inline constexpr std::uint32_t kTimerInputHz = 1'193'180;
// The divisor a silent queue entry leaves on the speaker: a 66,288 Hz wave nobody hears.
inline constexpr std::uint16_t kSilentDivisor = 18;

// The keyboard's beep when a key comes into a full type-ahead buffer: the console bell's
// pitch (1,193,180 / 1,331 = 896 Hz) for 73 player ticks (about 0.125 s).
inline constexpr std::uint16_t kKeyboardBeepDivisor = 1331;
inline constexpr std::uint32_t kKeyboardBeepTicks = 73;

struct SpeakerState {
  std::uint16_t divisor;       // 0: switched off
  std::uint32_t change_count;  // bumped by every set, so a repeated note can restart its wave
  friend bool operator==(const SpeakerState&, const SpeakerState&) = default;
};

class Speaker {
 public:
  SpeakerState state() const {
    const std::uint64_t packed = packed_.load(std::memory_order_acquire);
    return {static_cast<std::uint16_t>(packed & 0xFFFF), static_cast<std::uint32_t>(packed >> 32)};
  }
  std::uint16_t divisor() const { return state().divisor; }
  bool on() const { return divisor() != 0; }

  // Starts a new note (a wave of 1,193,180 / divisor Hz), even at the divisor already sounding.
  void SoundDivisor(std::uint16_t divisor) { Set(divisor); }
  // Switching off a speaker that is off changes nothing.
  void Off() {
    if (on()) Set(0);
  }

 private:
  void Set(std::uint16_t divisor) {
    const std::uint64_t old = packed_.load(std::memory_order_relaxed);
    const std::uint64_t count = (old >> 32) + 1;
    packed_.store((count << 32) | divisor, std::memory_order_release);
  }
  std::atomic<std::uint64_t> packed_{0};
};

}  // namespace vurnu::machine
