// PrintLine of a 60-byte line on the bottom row, so every call also scrolls the text window.
#include <benchmark/benchmark.h>

#include "console/display.h"
#include "machine/machine.h"
#include "machine/standard_streams.h"

namespace {

class NoStreams : public vurnu::machine::StandardStreams {
 public:
  bool input_redirected() const override { return false; }
  bool output_redirected() const override { return false; }
  std::optional<std::uint8_t> ReadInputByte() override { return std::nullopt; }
  void WriteOutput(std::string_view) override {}
  void WakeReader() override {}
};

void BM_PrintLineWithScroll(benchmark::State& state) {
  NoStreams streams;
  vurnu::machine::Machine machine(vurnu::machine::ClockKind::kVirtual, streams);
  vurnu::console::Display display(machine);
  display.SetDisplayMode(12);
  display.SetTextColour(2);
  for (int i = 0; i < 30; ++i) display.PrintLine("fill");
  const std::string line(60, 'x');
  for (auto _ : state) {
    display.PrintLine(line);
    benchmark::DoNotOptimize(machine.video().mode12_pixels().data());
  }
}
BENCHMARK(BM_PrintLineWithScroll);

}  // namespace
