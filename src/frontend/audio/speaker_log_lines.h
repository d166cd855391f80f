// SPDX-License-Identifier: GPL-2.0-or-later
// The lines of the speaker log (speaker_log.h), one per change of the speaker, for every log
// that writes them: the file the app writes and the page's log kept in memory.
#pragma once

#include <cstdint>
#include <string>

#include "machine/speaker.h"

namespace vurnu::frontend {

class SpeakerLogLines {
 public:
  // Appends the line for the speaker as it sounds from `tick` on, when that is a change.
  // Short numbers stay in the strings' own storage: nothing is allocated but `lines`'s growth.
  void Add(std::string& lines, std::uint64_t tick, machine::SpeakerState speaker) {
    if (speaker == last_) return;
    last_ = speaker;
    lines += std::to_string(tick);
    lines += ' ';
    lines += speaker.divisor == 0 ? std::string("off") : std::to_string(speaker.divisor);
    lines += '\n';
  }

 private:
  machine::SpeakerState last_{0, 0};
};

}  // namespace vurnu::frontend
