// SPDX-License-Identifier: GPL-2.0-or-later
// Shared pieces of the sound tests: a machine to play on, a recorder of what the speaker did,
// and the game's three tunes.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/program_stop.h"
#include "machine/machine.h"
#include "machine/speaker.h"
#include "machine/standard_streams.h"
#include "sound/note_queue.h"
#include "support/fatal_error_of.h"

namespace vurnu::sound::testing {

inline constexpr std::string_view kIntroTune = "MFMNT125O2L12AAGGBBL4AL12P9L12O3AAGGBBL4A";
inline constexpr std::string_view kVictoryTuneLow = "MFT180L12O1AAAAL6GABBEG";
inline constexpr std::string_view kVictoryTuneHigh = "MFT180L12O2AAAAL6GABBEG";

using QuietStreams = machine::NullStreams;

// One stretch of the speaker between two changes: an entry as it was heard.
struct Heard {
  std::uint16_t divisor;  // machine::kSilentDivisor for a silent entry
  std::uint64_t ticks;
  friend bool operator==(const Heard&, const Heard&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const Heard& heard) {
  return out << "{divisor " << heard.divisor << ", " << heard.ticks << " ticks}";
}

// Records every change of the speaker with the tick it happened on.
class SpeakerRecorder : public machine::TickSink {
 public:
  struct Change {
    std::uint64_t tick;
    std::uint16_t divisor;       // 0: switched off
    std::uint32_t change_count;  // the speaker's: it tells changes made after a given moment
  };

  void OnTickDone(std::uint64_t tick, machine::SpeakerState speaker) override {
    if (speaker.change_count == last_change_count_) return;
    last_change_count_ = speaker.change_count;
    changes_.push_back({tick, speaker.divisor, speaker.change_count});
  }

  const std::vector<Change>& changes() const { return changes_; }

  // The entries heard, from each change to the next, up to the final switch-off.
  std::vector<Heard> HeardEntries() const {
    std::vector<Heard> heard;
    for (std::size_t i = 0; i + 1 < changes_.size(); ++i) {
      if (changes_[i].divisor == 0) continue;
      heard.push_back({changes_[i].divisor, changes_[i + 1].tick - changes_[i].tick});
    }
    return heard;
  }

  // The tick on which the speaker was last switched off.
  std::optional<std::uint64_t> last_off_tick() const {
    if (changes_.empty() || changes_.back().divisor != 0) return std::nullopt;
    return changes_.back().tick;
  }

 private:
  std::uint32_t last_change_count_ = 0;
  std::vector<Change> changes_;
};

// The divisor a queue entry sets on the speaker.
inline std::uint16_t DivisorOf(std::uint16_t pitch_hz) {
  return pitch_hz == 0 ? machine::kSilentDivisor
                       : static_cast<std::uint16_t>(machine::kTimerInputHz / pitch_hz);
}

inline std::vector<Heard> AsHeard(const std::vector<QueueEntry>& entries) {
  std::vector<Heard> heard;
  for (const QueueEntry& entry : entries) heard.push_back({DivisorOf(entry.pitch_hz), entry.ticks});
  return heard;
}

inline QueueEntry Sounding(std::uint16_t pitch_hz, std::uint16_t ticks) {
  return {.counted = true, .ticks = ticks, .pitch_hz = pitch_hz};
}
inline QueueEntry Gap(std::uint16_t ticks) {
  return {.counted = false, .ticks = ticks, .pitch_hz = 0};
}
inline QueueEntry Silence(std::uint16_t ticks) {
  return {.counted = true, .ticks = ticks, .pitch_hz = 0};
}

inline std::ostream& operator<<(std::ostream& out, const QueueEntry& entry) {
  return out << "{" << (entry.counted ? "counted" : "gap") << ", " << entry.ticks << " ticks, "
             << entry.pitch_hz << " Hz}";
}

// IntroTune as the worked table gives it: 29 entries.
inline std::vector<QueueEntry> IntroTuneEntries() {
  std::vector<QueueEntry> entries;
  const auto phrase = [&](std::uint16_t a, std::uint16_t g, std::uint16_t b) {
    for (std::uint16_t pitch : {a, a, g, g, b, b}) {
      entries.push_back(Sounding(pitch, 84));
      entries.push_back(Gap(12));
    }
    entries.push_back(Sounding(a, 252));
    entries.push_back(Gap(36));
  };
  phrase(440, 392, 494);
  entries.push_back(Silence(127));
  phrase(880, 784, 988);
  return entries;
}

// One victory string: 20 entries, A A A A at L12, then G A B B E G at L6.
inline std::vector<QueueEntry> VictoryTuneEntries(int octave_factor) {
  const auto hz = [&](std::uint16_t low_hz) {
    return static_cast<std::uint16_t>(low_hz * octave_factor);
  };
  std::vector<QueueEntry> entries;
  for (int i = 0; i < 4; ++i) {
    entries.push_back(Sounding(hz(220), 57));
    entries.push_back(Gap(7));
  }
  for (const std::uint16_t low_hz : std::to_array<std::uint16_t>({196, 220, 247, 247, 165, 196})) {
    entries.push_back(Sounding(hz(low_hz), 115));
    entries.push_back(Gap(16));
  }
  return entries;
}

using vurnu::testing::FatalErrorOf;

}  // namespace vurnu::sound::testing
