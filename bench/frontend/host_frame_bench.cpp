// SPDX-License-Identifier: GPL-2.0-or-later
// Bringing the window's copy of a mode 12 screen up to date and converting it to host pixels:
// after a scroll (every row changed) and after one typed glyph (one text row changed). The part
// under the video lock (compare and copy) and the conversion after it are timed apart.
#include <benchmark/benchmark.h>

#include "frontend/frame/host_frame.h"
#include "frontend/frame/screen_copy.h"
#include "machine/video_state.h"

namespace {

vurnu::machine::VideoState FullTranscript() {
  vurnu::machine::VideoState video;
  video.SetMode(vurnu::machine::DisplayMode::kMode12);
  for (int row = 1; row <= 29; ++row) {
    for (int column = 1; column <= 80; ++column) {
      video.DrawGlyphCell(row, column, static_cast<std::uint8_t>('A' + column % 26), 2);
    }
  }
  return video;
}

enum class Stage { kUnderTheLock, kConversion };

// Each iteration changes the screen as `change` does (not timed), then takes the change into
// the copy and converts it; `timed` says which of the two is timed.
template <typename Change>
void TakeAndConvert(benchmark::State& state, Change change, Stage timed) {
  vurnu::machine::VideoState video = FullTranscript();
  vurnu::frontend::ScreenCopy copy;
  vurnu::frontend::HostFrame frame;
  copy.TakeChanges(video);
  copy.ConvertChanges(frame);
  int step = 0;
  for (auto _ : state) {
    state.PauseTiming();
    change(video, step++);
    if (timed == Stage::kUnderTheLock) state.ResumeTiming();
    copy.TakeChanges(video);
    if (timed == Stage::kUnderTheLock) state.PauseTiming();
    if (timed == Stage::kConversion) state.ResumeTiming();
    benchmark::DoNotOptimize(copy.ConvertChanges(frame));
    if (timed == Stage::kUnderTheLock) state.ResumeTiming();
  }
}

void Scroll(vurnu::machine::VideoState& video, int step) {
  video.ScrollTextRowsUp(1, 29);
  video.DrawGlyphCell(29, 1, static_cast<std::uint8_t>('A' + step % 26), 2);
}

void TypeOneGlyph(vurnu::machine::VideoState& video, int step) {
  video.DrawGlyphCell(29, 1 + step % 80, static_cast<std::uint8_t>('A' + step % 26), 3);
}

void BM_ScrollUnderTheLock(benchmark::State& state) {
  TakeAndConvert(state, Scroll, Stage::kUnderTheLock);
}
void BM_ScrollConversion(benchmark::State& state) {
  TakeAndConvert(state, Scroll, Stage::kConversion);
}
void BM_GlyphUnderTheLock(benchmark::State& state) {
  TakeAndConvert(state, TypeOneGlyph, Stage::kUnderTheLock);
}
void BM_GlyphConversion(benchmark::State& state) {
  TakeAndConvert(state, TypeOneGlyph, Stage::kConversion);
}
BENCHMARK(BM_ScrollUnderTheLock);
BENCHMARK(BM_ScrollConversion);
BENCHMARK(BM_GlyphUnderTheLock);
BENCHMARK(BM_GlyphConversion);

}  // namespace
