// SPDX-License-Identifier: GPL-2.0-or-later
#include "sound/music_interpreter.h"

#include <array>
#include <cstddef>

#include "sound/call_sites.h"
#include "sound/music_reader.h"
#include "sound/pitch.h"

namespace vurnu::sound {
namespace {

constexpr int kMaxNoteNumber = 84;
constexpr int kMaxPauseLength = 64;
constexpr std::uint32_t kUnitsPerWholeNoteMinute = 96'000;

// What one command adds to the queue: nothing, one entry, or a sound part and its gap.
struct CommandEntries {
  std::array<QueueEntry, 2> entries{};
  std::size_t count = 0;
  void Add(const QueueEntry& entry) { entries[count++] = entry; }
};

// Semitone of a note letter within its octave, C = 0.
int SemitoneOfLetter(char letter) {
  constexpr std::array<int, 7> kFromA = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  return kFromA[letter - 'A'];
}

// Length `length` at the state's tempo with `dots`, in duration units.
std::uint32_t DurationUnits(const MusicState& state, int length, int dots) {
  const std::uint32_t base = kUnitsPerWholeNoteMinute /
                             static_cast<std::uint32_t>(state.tempo_quarters_per_minute * length);
  std::uint32_t units = base;
  // Each dot adds half of what the one before it added.
  for (std::uint32_t addition = base / 2; dots > 0 && addition > 0; --dots, addition /= 2) {
    units += addition;
  }
  return units;
}

void AddSilence(CommandEntries& out, std::uint32_t units) {
  out.Add({.counted = true, .ticks = TicksForUnits(units), .pitch_hz = 0});
}

void AddNote(CommandEntries& out, const MusicState& state, std::uint16_t pitch_hz,
             std::uint32_t units) {
  std::uint32_t sound_units = units;
  std::uint32_t gap_units = 0;
  switch (state.articulation) {
    case Articulation::kNormal:
      sound_units = 7 * units / 8;
      gap_units = units / 8;
      break;
    case Articulation::kStaccato:
      sound_units = 3 * units / 4;
      gap_units = units / 4;
      break;
    case Articulation::kLegato:
      break;
  }
  if (sound_units == 0) sound_units = 1;
  out.Add({.counted = true, .ticks = TicksForUnits(sound_units), .pitch_hz = pitch_hz});
  if (gap_units > 0) out.Add({.counted = false, .ticks = TicksForUnits(gap_units), .pitch_hz = 0});
}

[[noreturn]] void Refuse(console::CallSite site) {
  console::FatalError(console::kIllegalFunctionCall, site);
}

class Interpreter {
 public:
  Interpreter(std::string_view music, MusicState& state) : reader_(music), state_(state) {}

  // Reads the next command, applying its state change; false at the end of the string.
  bool ReadCommand(CommandEntries& out) {
    const std::optional<char> command = reader_.Peek();
    if (!command) return false;
    reader_.Take();
    switch (*command) {
      case 'A':
      case 'B':
      case 'C':
      case 'D':
      case 'E':
      case 'F':
      case 'G':
        ReadNote(*command, out);
        break;
      case 'N':
        ReadNoteNumber(out);
        break;
      case 'O':
        state_.octave = reader_.ReadCommandNumber(0, kMaxOctave, kOctaveRangeSite);
        break;
      case '<':
        if (state_.octave > 0) --state_.octave;
        break;
      case '>':
        if (state_.octave < kMaxOctave) ++state_.octave;
        break;
      case 'L':
        state_.default_length = reader_.ReadCommandNumber(kMinLength, kMaxLength, kLengthRangeSite);
        break;
      case 'T':
        state_.tempo_quarters_per_minute =
            reader_.ReadCommandNumber(kMinTempo, kMaxTempo, kTempoRangeSite);
        break;
      case 'P':
        ReadPause(out);
        break;
      case 'M':
        ReadMode();
        break;
      default:
        // Includes X: string variable references are not supported.
        Refuse(kNotACommandSite);
    }
    return true;
  }

  MusicReader& reader() { return reader_; }

 private:
  void ReadNote(char letter, CommandEntries& out) {
    int semitone = SemitoneOfLetter(letter);
    if (reader_.TakeIf('#') || reader_.TakeIf('+')) {
      if (letter == 'E' || letter == 'B') Refuse(kRefusedAccidentalSite);
      ++semitone;
    } else if (reader_.TakeIf('-')) {
      if (letter == 'C' || letter == 'F') Refuse(kRefusedAccidentalSite);
      --semitone;
    }
    AddPitchedNote(state_.octave, semitone, out);
  }

  void ReadNoteNumber(CommandEntries& out) {
    const int number = reader_.ReadCommandNumber(0, kMaxNoteNumber, kNoteNumberRangeSite);
    if (number == 0) {
      AddSilence(out, ReadNoteDuration());
      return;
    }
    AddPitchedNote((number - 1) / kSemitonesPerOctave, (number - 1) % kSemitonesPerOctave, out);
  }

  void AddPitchedNote(int octave, int semitone, CommandEntries& out) {
    const std::uint32_t units = ReadNoteDuration();
    AddNote(out, state_, NotePitchHz(octave, semitone), units);
  }

  // The length suffix (the default length when it is 0 or missing), then the dots: read one
  // after the other, in the order they stand in the string.
  std::uint32_t ReadNoteDuration() {
    const int suffix = reader_.ReadLengthSuffix(kMaxLength, kNoteLengthRangeSite);
    const int length = suffix == 0 ? state_.default_length : suffix;
    const int dots = reader_.ReadDots();
    return DurationUnits(state_, length, dots);
  }

  void ReadPause(CommandEntries& out) {
    const int length = reader_.ReadCommandNumber(0, kMaxPauseLength, kPauseRangeSite);
    const int dots = reader_.ReadDots();
    if (length > 0) AddSilence(out, DurationUnits(state_, length, dots));
  }

  void ReadMode() {
    const std::optional<char> letter = reader_.Peek();
    if (letter) reader_.Take();
    switch (letter.value_or('\0')) {
      case 'F':
        state_.mode = PlayMode::kForeground;
        break;
      case 'B':
        state_.mode = PlayMode::kBackground;
        break;
      case 'N':
        state_.articulation = Articulation::kNormal;
        break;
      case 'L':
        state_.articulation = Articulation::kLegato;
        break;
      case 'S':
        state_.articulation = Articulation::kStaccato;
        break;
      default:
        Refuse(kBadModeLetterSite);
    }
  }

  MusicReader reader_;
  MusicState& state_;
};

}  // namespace

void InterpretMusic(std::string_view music, MusicState& state, EntrySink& sink) {
  Interpreter interpreter(music, state);
  // Entries of the current command already in the queue: a command read again after waiting
  // for room adds only what did not fit the first time.
  std::size_t already_added = 0;
  for (;;) {
    const std::size_t command_start = interpreter.reader().position();
    CommandEntries command;
    if (!interpreter.ReadCommand(command)) return;
    for (; already_added < command.count; ++already_added) {
      if (!sink.TryAdd(command.entries[already_added])) break;
    }
    if (already_added < command.count) {
      // Queue full: wait for room, then read the same command again.
      sink.WaitForRoom();
      interpreter.reader().Rewind(command_start);
      continue;
    }
    already_added = 0;
  }
}

}  // namespace vurnu::sound
