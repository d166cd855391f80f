// SPDX-License-Identifier: GPL-2.0-or-later
// The player clock's unit, the player tick, and its conversions: constants only, for whatever
// counts or renders ticks without running the clock.
#pragma once

#include <cstdint>

#include "machine/speaker.h"

namespace vurnu::machine {

// One player tick: 2,048 timer periods of 1 / 1,193,180 s (about 1.716 ms).
inline constexpr std::uint32_t kTimerPeriodsPerPlayerTick = 2048;
inline constexpr double kPlayerTickSeconds =
    static_cast<double>(kTimerPeriodsPerPlayerTick) / kTimerInputHz;

// Player ticks closest to a span of milliseconds.
constexpr std::uint64_t PlayerTicksForMilliseconds(std::uint64_t milliseconds) {
  // ticks = ms * 1,193,180 / (2,048 * 1,000), rounded to the nearest tick.
  const std::uint64_t numerator = milliseconds * kTimerInputHz;
  const std::uint64_t denominator = std::uint64_t{kTimerPeriodsPerPlayerTick} * 1000;
  return (numerator + denominator / 2) / denominator;
}

}  // namespace vurnu::machine
