// SPDX-License-Identifier: GPL-2.0-or-later
// Synthesising one second of audio, tick by tick as the device and the WAV writer do. The
// "core_share" counter is the CPU time per second of audio: the goal is below 0.01 (1% of one
// core in real time).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <utility>
#include <vector>

#include "frontend/audio/speaker_model.h"
#include "frontend/audio/tick_frames.h"

namespace vurnu::frontend {
namespace {

constexpr std::uint32_t kRate = 48'000;
constexpr std::uint64_t kTicksPerSecond = 583;

enum class Music {
  kHeld,    // one note
  kMelody,  // notes of 84 ticks with 12-tick silent gaps, like the game's tunes
  kLegato,  // notes of 12 ticks, each straight into the next
};

// The divisor on `tick`, and whether a new note begins there.
std::pair<std::uint16_t, bool> DivisorOn(std::uint64_t tick, Music music, std::uint16_t divisor) {
  switch (music) {
    case Music::kHeld:
      return {divisor, false};
    case Music::kMelody:
      if (tick % 96 >= 84) return {machine::kSilentDivisor, tick % 96 == 84};
      return {static_cast<std::uint16_t>(divisor + (tick / 96 % 4) * 300), tick % 96 == 0};
    case Music::kLegato:
      return {static_cast<std::uint16_t>(divisor + (tick / 12 % 5) * 150), tick % 12 == 0};
  }
  return {divisor, false};
}

void SynthesiseOneSecond(benchmark::State& state, bool speaker_filter, Music music,
                         std::uint16_t divisor) {
  const auto synth = MakeSpeakerModel({.sample_rate_hz = kRate, .speaker_filter = speaker_filter});
  std::vector<float> block(512);
  std::uint64_t tick = 0;
  std::uint32_t change = 0;
  std::uint16_t sounding = 0;
  for (auto _ : state) {
    for (std::uint64_t i = 0; i < kTicksPerSecond; ++i) {
      ++tick;
      const auto [wanted, new_note] = DivisorOn(tick, music, divisor);
      if (wanted != sounding || new_note) {
        sounding = wanted;
        ++change;
      }
      synth->Hold({sounding, change}, 1);
      while (synth->Render(block) != 0) {
      }
      benchmark::DoNotOptimize(block.data());
    }
  }
  state.counters["core_share"] = benchmark::Counter(
      static_cast<double>(FramesAfterTicks(kTicksPerSecond, kRate)) / kRate,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The game's range of notes, 440 Hz and up, with gaps.
BENCHMARK_CAPTURE(SynthesiseOneSecond, Melody, false, Music::kMelody, 1207);
BENCHMARK_CAPTURE(SynthesiseOneSecond, MelodyWithSpeakerFilter, true, Music::kMelody, 1207);
// Fast legato changes of pitch, 1,000 to 1,900 Hz: a wave carried on in phase at every one.
BENCHMARK_CAPTURE(SynthesiseOneSecond, LegatoRun, false, Music::kLegato, 600);
// The worst case: the top note, 7,902 Hz, held (the most edges per second).
BENCHMARK_CAPTURE(SynthesiseOneSecond, TopNoteHeld, false, Music::kHeld, 151);
// The lowest note, 65 Hz, held.
BENCHMARK_CAPTURE(SynthesiseOneSecond, LowestNoteHeld, false, Music::kHeld, 18'356);

}  // namespace
}  // namespace vurnu::frontend
