// SPDX-License-Identifier: GPL-2.0-or-later
// Painting a whole title picture in a terminal: the frame composed from mode 13's pixels and
// every cell's colours matched to the terminal's palette, as the terminal front-end does when
// the picture first appears.
#include <benchmark/benchmark.h>

#include "frontend/terminal/frame_painter.h"
#include "frontend/terminal/terminal_colours.h"
#include "frontend/terminal/terminal_frame.h"
#include "machine/dac_palette.h"
#include "machine/video_state.h"

namespace {

using vurnu::frontend::ColourDepth;

// Mode 13 with all 256 colours of its default table in bands, so most cells differ.
vurnu::machine::VideoState Picture() {
  vurnu::machine::VideoState video;
  video.SetMode(vurnu::machine::DisplayMode::kMode13);
  auto& pixels = video.segment_a000();
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      pixels[static_cast<std::size_t>(y) * 320 + x] = static_cast<std::uint8_t>(x + 3 * y);
    }
  }
  return video;
}

void BM_PaintTitlePicture(benchmark::State& state, ColourDepth depth) {
  const vurnu::machine::VideoState video = Picture();
  for (auto _ : state) {
    const vurnu::frontend::TerminalFrame frame =
        vurnu::frontend::ComposeFrame(video, {100, 40}, vurnu::frontend::TerminalCharset::kUtf8);
    const std::string bytes = vurnu::frontend::PaintFrame(nullptr, frame, depth);
    benchmark::DoNotOptimize(bytes.data());
  }
}
BENCHMARK_CAPTURE(BM_PaintTitlePicture, true_colour, ColourDepth::kTrueColour);
BENCHMARK_CAPTURE(BM_PaintTitlePicture, palette_256, ColourDepth::k256);
BENCHMARK_CAPTURE(BM_PaintTitlePicture, palette_16, ColourDepth::k16);

// One colour matched to xterm's 256 at a time, each of the DAC's 262,144 once per pass: the
// cost when no earlier answer helps.
void BM_NearestXterm256EveryDacColour(benchmark::State& state) {
  for (auto _ : state) {
    for (std::uint32_t dac = 0; dac < (1u << 18); ++dac) {
      const vurnu::frontend::Rgb8 colour{
          vurnu::machine::DacComponentTo8Bit(static_cast<std::uint8_t>(dac >> 12)),
          vurnu::machine::DacComponentTo8Bit(static_cast<std::uint8_t>(dac >> 6 & 63)),
          vurnu::machine::DacComponentTo8Bit(static_cast<std::uint8_t>(dac & 63))};
      benchmark::DoNotOptimize(vurnu::frontend::NearestXterm256(colour));
    }
  }
  state.SetItemsProcessed(state.iterations() * (1 << 18));
}
BENCHMARK(BM_NearestXterm256EveryDacColour)->Unit(benchmark::kMillisecond);

}  // namespace
