// SPDX-License-Identifier: GPL-2.0-or-later
// A music string of any bytes: it either queues well-formed entries and leaves the settings in
// their ranges, or stops with "Illegal function call" from one of the sound code's call sites,
// keeping what it queued before. A queue that fills up and makes the interpreter read a command
// again loses and doubles nothing, and blanks and lower case change nothing.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/program_stop.h"
#include "fuzz_check.h"
#include "sound/music_interpreter.h"
#include "sound/music_state.h"
#include "sound/note_queue.h"

namespace {

namespace console = vurnu::console;
namespace sound = vurnu::sound;

// The lowest and highest pitches a note can have: octave 0's C and octave 6's B.
constexpr std::uint16_t kLowestNoteHz = 65;
constexpr std::uint16_t kHighestNoteHz = 7'902;

// A queue of `capacity` entries; waiting for room plays its oldest entry.
class LimitedSink : public sound::EntrySink {
 public:
  explicit LimitedSink(std::size_t capacity) : capacity_(capacity) {}

  bool TryAdd(const sound::QueueEntry& entry) override {
    if (queued_.size() >= capacity_) return false;
    queued_.push_back(entry);
    return true;
  }
  void WaitForRoom() override {
    // The interpreter waits only when an entry did not fit.
    FUZZ_CHECK(queued_.size() == capacity_);
    played_.push_back(queued_.front());
    queued_.pop_front();
  }
  std::vector<sound::QueueEntry> AllEntries() const {
    std::vector<sound::QueueEntry> all = played_;
    all.insert(all.end(), queued_.begin(), queued_.end());
    return all;
  }

 private:
  std::size_t capacity_;
  std::deque<sound::QueueEntry> queued_;
  std::vector<sound::QueueEntry> played_;
};

struct Outcome {
  std::vector<sound::QueueEntry> entries;
  sound::MusicState state;
  std::optional<std::uint16_t> error;
  friend bool operator==(const Outcome&, const Outcome&) = default;
};

void CheckEntries(const std::vector<sound::QueueEntry>& entries) {
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const sound::QueueEntry& entry = entries[i];
    FUZZ_CHECK(entry.ticks >= 1);
    FUZZ_CHECK(entry.pitch_hz == 0 ||
               (entry.pitch_hz >= kLowestNoteHz && entry.pitch_hz <= kHighestNoteHz));
    if (!entry.counted) {
      // A gap is silent and follows the sound part of its note.
      FUZZ_CHECK(entry.pitch_hz == 0);
      FUZZ_CHECK(i > 0 && entries[i - 1].counted && entries[i - 1].pitch_hz != 0);
    }
  }
}

void CheckState(const sound::MusicState& state) {
  FUZZ_CHECK(state.tempo_quarters_per_minute >= sound::kMinTempo &&
             state.tempo_quarters_per_minute <= sound::kMaxTempo);
  FUZZ_CHECK(state.default_length >= sound::kMinLength &&
             state.default_length <= sound::kMaxLength);
  FUZZ_CHECK(state.octave >= 0 && state.octave <= sound::kMaxOctave);
}

Outcome Interpret(std::string_view music, std::size_t capacity) {
  LimitedSink sink(capacity);
  Outcome outcome;
  try {
    sound::InterpretMusic(music, outcome.state, sink);
  } catch (const console::ProgramStop& stop) {
    FUZZ_CHECK(stop.kind == console::StopKind::kFatal);
    FUZZ_CHECK(stop.error_number == console::kIllegalFunctionCall);
    FUZZ_CHECK(stop.site.offset >= 0x0300 && stop.site.offset <= 0x03FF);
    outcome.error = stop.error_number;
  }
  outcome.entries = sink.AllEntries();
  CheckEntries(outcome.entries);
  CheckState(outcome.state);
  return outcome;
}

// The same string in upper case with a blank after every character.
std::string Respelled(std::string_view music) {
  std::string respelled;
  respelled.reserve(2 * music.size());
  for (std::size_t i = 0; i < music.size(); ++i) {
    const char c = music[i];
    respelled += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    respelled += i % 2 == 0 ? ' ' : '\t';
  }
  return respelled;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view music(reinterpret_cast<const char*>(data), size);
  const Outcome unlimited = Interpret(music, SIZE_MAX);
  FUZZ_CHECK(Interpret(music, 1 + size % sound::kQueueCapacity) == unlimited);
  FUZZ_CHECK(Interpret(Respelled(music), sound::kQueueCapacity) == unlimited);
  return 0;
}
