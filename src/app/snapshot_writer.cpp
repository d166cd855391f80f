// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/snapshot_writer.h"

#include <cstdio>
#include <fstream>
#include <iostream>

#include "frontend/frame/png_file.h"

namespace vurnu::app {

std::string SnapshotWriter::Prepare(const std::filesystem::path& directory) {
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  if (error) return directory.string() + ": " + error.message();
  const std::filesystem::path probe = directory / ".vurnu-write-test";
  {
    std::ofstream test(probe);
    if (!test) return directory.string() + ": not writable";
  }
  std::filesystem::remove(probe, error);
  return {};
}

void SnapshotWriter::OnInputWaitBegins() {
  // On the game thread, the screen's only writer: no lock needed.
  frontend::RenderHostFrame(machine_.screen().video(), frame_);
  char name[16];
  std::snprintf(name, sizeof name, "%04d.png", next_number_++);
  const std::string error = frontend::WritePngFile(directory_ / name, frame_);
  if (!error.empty()) std::cerr << "vurnu: snapshot " << error << '\n';
}

}  // namespace vurnu::app
