// SPDX-License-Identifier: GPL-2.0-or-later
// Snapshot files written per second: a full mode 12 transcript and the game's mode 13 title
// picture, each copied from the video state and written as a PNG file into a scratch directory.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/posix_host_files.h"
#include "frontend/frame/indexed_screen.h"
#include "frontend/frame/png_file.h"
#include "machine/video_state.h"
#include "picture/show_picture.h"

namespace {

using vurnu::machine::DisplayMode;
using vurnu::machine::VideoState;

// Letters vary with row times column and the colour runs from 2 to 5 by row: row 4, column 60
// gives 240 % 26 = 6, a 'g' in colour 2.
void FillTranscript(VideoState& video) {
  video.SetMode(DisplayMode::kMode12);
  for (int row = 1; row <= 28; ++row) {
    for (int column = 1; column <= 60; ++column) {
      video.DrawGlyphCell(row, column, static_cast<std::uint8_t>('a' + (row * column) % 26),
                          static_cast<std::uint8_t>(2 + row % 4));
    }
  }
}

void FillPicture(VideoState& video) {
  video.SetMode(DisplayMode::kMode13);
  const std::filesystem::path assets = VURNU_ASSETS_DIR;
  vurnu::app::PosixHostFiles host_files;
  const vurnu::picture::LoadedPicture picture =
      vurnu::picture::LoadPictureFiles(host_files, assets / "vurnu.pal", assets / "vurnu.kuv");
  video.segment_a000() = picture.segment_a000;
  video.WriteDacIndexPort(0);
  for (const std::int16_t entry : picture.palette_table) {
    video.WriteDacDataPort(static_cast<std::uint8_t>(static_cast<std::uint16_t>(entry) & 0xFF));
  }
}

// `fill` draws the screen once, before the timed loop, so an iteration costs only the copy and the
// PNG file.
void WriteSnapshots(benchmark::State& state, void (*fill)(VideoState&)) {
  VideoState video;
  fill(video);
  // The process id keeps two runs at the same time out of each other's directory.
  const std::filesystem::path directory =
      std::filesystem::temp_directory_path() / ("vurnu-snapshot-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(directory);
  vurnu::frontend::IndexedScreen screen;
  int number = 0;
  for (auto _ : state) {
    vurnu::frontend::CopyIndexedScreen(video, screen);
    // The names go round from 0.png to 99.png, so a long run overwrites its files rather than
    // filling the disk.
    const std::string error = vurnu::frontend::WritePngFile(
        directory / (std::to_string(number++ % 100) + ".png"), screen);
    if (!error.empty()) state.SkipWithError(error.c_str());
  }
  state.SetItemsProcessed(state.iterations());
  // The screen doesn't change during the loop, so one file's size stands for the others. It has to
  // be read before the directory is removed.
  state.counters["bytes_per_file"] =
      static_cast<double>(std::filesystem::file_size(directory / "0.png"));
  std::filesystem::remove_all(directory);
}

void BM_SnapshotMode12Transcript(benchmark::State& state) {
  WriteSnapshots(state, FillTranscript);
}
void BM_SnapshotMode13Picture(benchmark::State& state) {
  WriteSnapshots(state, FillPicture);
}
BENCHMARK(BM_SnapshotMode12Transcript);
BENCHMARK(BM_SnapshotMode13Picture);

}  // namespace
