// SPDX-License-Identifier: GPL-2.0-or-later
// How a front-end looks at the machine's screen: only when it has changed since the last look
// (its generation has moved), and then under the screen's lock, taking a copy of what it shows
// (the changed rows, or the whole state) so that converting and painting happen after the lock.
#pragma once

#include <cstdint>
#include <utility>

#include "machine/screen.h"

namespace vurnu::frontend {

class ScreenWatch {
 public:
  // Calls `read(const machine::VideoState&)` under the screen's lock when the screen has
  // changed since the last read, on the first call, or when `again` (a front-end that must
  // show everything afresh); returns whether it read.
  template <typename ReadFn>
  bool ReadIfChanged(const machine::Screen& screen, ReadFn&& read, bool again = false) {
    // Taken before the read: a change made during it moves the generation again.
    const std::uint64_t generation = screen.generation();
    if (read_once_ && !again && generation == read_generation_) return false;
    screen.Read(std::forward<ReadFn>(read));
    read_once_ = true;
    read_generation_ = generation;
    return true;
  }

 private:
  bool read_once_ = false;
  std::uint64_t read_generation_ = 0;
};

}  // namespace vurnu::frontend
