// SPDX-License-Identifier: GPL-2.0-or-later
// How fast the interpreter turns the game's opening tune into queue entries, and how fast a
// virtual run plays it through the queue and the player.
#include <benchmark/benchmark.h>

#include <optional>
#include <string_view>

#include "machine/machine.h"
#include "machine/standard_streams.h"
#include "sound/music_interpreter.h"
#include "sound/sound.h"

namespace vurnu::sound {
namespace {

constexpr std::string_view kIntroTune = "MFMNT125O2L12AAGGBBL4AL12P9L12O3AAGGBBL4A";

class DiscardingSink : public EntrySink {
 public:
  bool TryAdd(const QueueEntry& entry) override {
    benchmark::DoNotOptimize(entry);
    return true;
  }
  void WaitForRoom() override {}
};

void BM_InterpretIntroTune(benchmark::State& state) {
  DiscardingSink sink;
  for (auto _ : state) {
    MusicState music_state;
    InterpretMusic(kIntroTune, music_state, sink);
    benchmark::DoNotOptimize(music_state);
  }
}
BENCHMARK(BM_InterpretIntroTune);

// All 1,855 player ticks of the tune on a virtual clock.
void BM_PlayIntroTuneVirtually(benchmark::State& state) {
  machine::NullStreams streams;
  machine::Machine machine(machine::ClockKind::kVirtual, streams);
  Sound sound(machine);
  for (auto _ : state) {
    sound.PlayMusic(kIntroTune);
    machine.WaitForPlayer([] { return false; });
  }
  state.counters["ticks"] =
      benchmark::Counter(static_cast<double>(machine.ticks()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_PlayIntroTuneVirtually);

}  // namespace
}  // namespace vurnu::sound
