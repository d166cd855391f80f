// SPDX-License-Identifier: GPL-2.0-or-later
// The screen as a run shares it: the video state, the lock the front-ends read it under, and the
// count of its changes. The game thread is its only writer, and every change goes through
// Update(), which takes the lock, applies the change, counts it and tells the observers.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <utility>
#include <vector>

#include "machine/video_state.h"

namespace vurnu::machine {

// Told on the game thread after every change of the screen, outside the video lock.
class ScreenObserver {
 public:
  virtual ~ScreenObserver() = default;
  virtual void OnScreenChanged() = 0;
};

class Screen {
 public:
  // Game thread: `change(VideoState&)` runs under the video lock. A change that throws is not
  // counted (what it did so far shows with the next one).
  template <typename ChangeFn>
  void Update(ChangeFn&& change) {
    {
      std::lock_guard lock(mutex_);
      std::forward<ChangeFn>(change)(video_);
    }
    ++generation_;
    for (ScreenObserver* observer : observers_) observer->OnScreenChanged();
  }

  // Any thread: `read(const VideoState&)` runs under the video lock.
  template <typename ReadFn>
  decltype(auto) Read(ReadFn&& read) const {
    std::lock_guard lock(mutex_);
    return std::forward<ReadFn>(read)(std::as_const(video_));
  }

  // The game thread, the only writer, reads without the lock.
  const VideoState& video() const { return video_; }

  // Bumped by every Update(), so a front-end redraws only when needed.
  std::uint64_t generation() const { return generation_.load(); }

  // Before the game thread starts.
  void AddObserver(ScreenObserver* observer) { observers_.push_back(observer); }

 private:
  VideoState video_;
  mutable std::mutex mutex_;
  std::atomic<std::uint64_t> generation_{0};
  std::vector<ScreenObserver*> observers_;
};

}  // namespace vurnu::machine
