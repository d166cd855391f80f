// SPDX-License-Identifier: GPL-2.0-or-later
// The sound's volume, 0 to 100 percent, and mute: set by --volume and by the player's keys on a
// front-end's thread, read by the audio device's gain stage on its own.
#pragma once

#include <algorithm>
#include <atomic>

namespace vurnu::frontend {

class Volume {
 public:
  static constexpr int kStepPercent = 10;

  explicit Volume(int percent) : percent_(std::clamp(percent, 0, 100)) {}

  // Louder and quieter by a step, within 0 to 100; either ends a mute.
  void Louder() { Change(kStepPercent); }
  void Quieter() { Change(-kStepPercent); }
  // Silent, or back to the volume before.
  void ToggleMute() { muted_ = !muted_.load(); }

  int percent() const { return percent_.load(); }
  bool muted() const { return muted_.load(); }
  // The factor on the samples: the square of the fraction, so that each step sounds about as
  // much louder or quieter as the one before (loudness goes with the square of amplitude
  // far better than with the amplitude); exactly 1 at 100 percent.
  float gain() const {
    if (muted()) return 0.0f;
    const float fraction = static_cast<float>(percent()) / 100.0f;
    return fraction * fraction;
  }

 private:
  void Change(int step) {
    percent_ = std::clamp(percent_.load() + step, 0, 100);
    muted_ = false;
  }

  std::atomic<int> percent_;
  std::atomic<bool> muted_{false};
};

}  // namespace vurnu::frontend
