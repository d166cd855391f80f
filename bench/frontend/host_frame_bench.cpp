// SPDX-License-Identifier: GPL-2.0-or-later
// Converting one mode 12 frame to host pixels, as every front-end does before presenting it.
#include <benchmark/benchmark.h>

#include "frontend/frame/host_frame.h"
#include "machine/video_state.h"

namespace {

void BM_RenderMode12Frame(benchmark::State& state) {
  vurnu::machine::VideoState video;
  video.SetMode(vurnu::machine::DisplayMode::kMode12);
  for (int row = 1; row <= 29; ++row) {
    for (int column = 1; column <= 80; ++column) {
      video.DrawGlyphCell(row, column, static_cast<std::uint8_t>('A' + column % 26), 2);
    }
  }
  vurnu::frontend::HostFrame frame;
  for (auto _ : state) {
    vurnu::frontend::RenderHostFrame(video, frame);
    benchmark::DoNotOptimize(frame.argb.data());
  }
}
BENCHMARK(BM_RenderMode12Frame);

}  // namespace
