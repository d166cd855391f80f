// SPDX-License-Identifier: GPL-2.0-or-later
// PrintLine of a 60-byte line on the bottom row, so every call also scrolls the text window.
#include <benchmark/benchmark.h>

#include "console/display.h"
#include "machine/machine.h"
#include "machine/standard_streams.h"

namespace {

void BM_PrintLineWithScroll(benchmark::State& state) {
  vurnu::machine::NullStreams streams;
  vurnu::machine::Machine machine(vurnu::machine::ClockKind::kVirtual, streams);
  const vurnu::console::ConsoleEvents events;
  vurnu::console::Display display(machine.screen(), events);
  display.SetDisplayMode(12);
  display.SetTextColour(2);
  for (int i = 0; i < 30; ++i) display.PrintLine("fill");
  const std::string line(60, 'x');
  for (auto _ : state) {
    display.PrintLine(line);
    benchmark::DoNotOptimize(machine.screen().video().mode12_pixels().data());
  }
}
BENCHMARK(BM_PrintLineWithScroll);

}  // namespace
