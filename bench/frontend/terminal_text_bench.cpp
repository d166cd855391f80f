// SPDX-License-Identifier: GPL-2.0-or-later
// The terminal's frame of a full mode 12 text screen, as it is composed on every redraw while
// the game prints: 29 rows of text in two colours and the line input's cursor.
#include <benchmark/benchmark.h>

#include "frontend/terminal/terminal_frame.h"
#include "machine/video_state.h"

namespace {

vurnu::machine::VideoState FullTextScreen() {
  vurnu::machine::VideoState video;
  video.SetMode(vurnu::machine::DisplayMode::kMode12);
  for (int row = 1; row <= 29; ++row) {
    for (int column = 1; column <= 69; ++column) {
      const auto character = static_cast<std::uint8_t>('a' + (row * 7 + column) % 26);
      video.DrawGlyphCell(row, column, character, row % 2 == 0 ? 2 : 13);
    }
  }
  video.XorInputCursor(29, 70, vurnu::machine::CursorShape::kBlock, 2);
  return video;
}

void BM_ComposeTextScreen(benchmark::State& state) {
  const vurnu::machine::VideoState video = FullTextScreen();
  for (auto _ : state) {
    const vurnu::frontend::TerminalFrame frame =
        vurnu::frontend::ComposeFrame(video, {100, 40}, vurnu::frontend::TerminalCharset::kUtf8);
    benchmark::DoNotOptimize(frame.cells.data());
  }
}
BENCHMARK(BM_ComposeTextScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
