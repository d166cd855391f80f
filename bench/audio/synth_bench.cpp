// SPDX-License-Identifier: GPL-2.0-or-later
// Synthesising one second of audio, tick by tick as the device and the WAV writer do. The
// "core_share" counter is the CPU time per second of audio: the goal is below 0.01 (1% of one
// core in real time).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "frontend/audio/square_wave_synth.h"
#include "frontend/audio/tick_frames.h"

namespace vurnu::frontend::audio {
namespace {

constexpr std::uint32_t kRate = 48'000;
constexpr std::uint64_t kTicksPerSecond = 583;

// divisor per tick: notes of 84 ticks with 12-tick silent gaps, like the game's tunes.
std::uint16_t MelodyDivisor(std::uint64_t tick, std::uint16_t top_divisor) {
  const std::uint64_t position = tick % 96;
  if (position >= 84) return machine::kSilentDivisor;
  return static_cast<std::uint16_t>(top_divisor + (tick / 96 % 4) * 300);
}

void SynthesiseOneSecond(benchmark::State& state, bool speaker_filter, bool melody,
                         std::uint16_t divisor) {
  SquareWaveSynth synth({.sample_rate_hz = kRate, .speaker_filter = speaker_filter});
  std::vector<float> block(512);
  std::uint64_t tick = 0;
  std::uint32_t change = 0;
  std::uint16_t sounding = 0;
  for (auto _ : state) {
    for (std::uint64_t i = 0; i < kTicksPerSecond; ++i) {
      ++tick;
      const std::uint16_t wanted = melody ? MelodyDivisor(tick, divisor) : divisor;
      if (wanted != sounding || (melody && tick % 96 == 0)) {
        sounding = wanted;
        ++change;
      }
      synth.Hold({sounding, change}, FramesOfTick(tick, kRate));
      while (synth.Render(block) != 0) {
      }
      benchmark::DoNotOptimize(block.data());
    }
  }
  state.counters["core_share"] = benchmark::Counter(
      static_cast<double>(FramesAfterTicks(kTicksPerSecond, kRate)) / kRate,
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The game's range of notes, 440 Hz and up, with gaps.
BENCHMARK_CAPTURE(SynthesiseOneSecond, Melody, false, true, 1207);
BENCHMARK_CAPTURE(SynthesiseOneSecond, MelodyWithSpeakerFilter, true, true, 1207);
// The worst case: the top note, 7,902 Hz, held (the most edges per second).
BENCHMARK_CAPTURE(SynthesiseOneSecond, TopNoteHeld, false, false, 151);
// The lowest note, 65 Hz, held.
BENCHMARK_CAPTURE(SynthesiseOneSecond, LowestNoteHeld, false, false, 18'356);

}  // namespace
}  // namespace vurnu::frontend::audio
