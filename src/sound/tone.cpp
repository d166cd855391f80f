// SPDX-License-Identifier: GPL-2.0-or-later
// Tone: one frequency for a duration in clock ticks, queued like a note.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "console/program_stop.h"
#include "machine/rounding.h"
#include "sound/call_sites.h"
#include "sound/sound.h"

namespace vurnu::sound {
namespace {

constexpr double kUnitsPerClockTick = 22.0;
constexpr double kDurationLimitClockTicks = 65'536.0;
// Durations from here on cannot be converted to an integer at all.
constexpr float kUnconvertibleClockTicks = 2'147'483'648.0f;
constexpr std::int16_t kLowestToneHz = 37;

[[noreturn]] void Refuse(console::CallSite site) {
  console::FatalError(console::kIllegalFunctionCall, site);
}

}  // namespace

void Sound::Tone(std::int16_t frequency_hz, float duration_clock_ticks) {
  if (duration_clock_ticks < 0) Refuse(kToneNegativeDurationSite);
  if (duration_clock_ticks == 0) {
    StopPlayer();
    return;
  }
  // Also catches NaN, which no comparison lets through.
  if (!(duration_clock_ticks < kUnconvertibleClockTicks)) Refuse(kToneDurationOverflowSite);
  const double duration = duration_clock_ticks;
  if (machine::RoundHalfToEven(duration) >= kDurationLimitClockTicks)
    Refuse(kToneDurationTooLongSite);
  const double units = std::min(machine::RoundHalfToEven(duration * kUnitsPerClockTick), 65'535.0);
  if (units == 0) return;
  if (state_.mode == PlayMode::kForeground) WaitForForegroundEnd();
  if (frequency_hz < 0 || (frequency_hz > 0 && frequency_hz < kLowestToneHz)) {
    Refuse(kToneFrequencySite);
  }
  const QueueEntry entry{.counted = true,
                         .ticks = TicksForUnits(static_cast<std::uint32_t>(units)),
                         .pitch_hz = static_cast<std::uint16_t>(frequency_hz)};
  while (!player_.TryAdd(entry)) WaitForRoom();
  player_.StartUnlessRunning();
}

}  // namespace vurnu::sound
