// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/snapshot_writer.h"

#ifdef _WIN32
#include <io.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "frontend/frame/png_file.h"

namespace vurnu::app {

std::string SnapshotWriter::Prepare(const std::filesystem::path& directory) {
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  if (error) return "cannot make the directory: " + error.message();
    // Asked of the host rather than tried with a file of our own, which could meet a symbolic
    // link planted at its name and write through it.
#ifdef _WIN32
  constexpr int kWritable = 2;  // _waccess's mode for writing
  if (::_waccess(directory.c_str(), kWritable) != 0) {
#else
  if (::faccessat(AT_FDCWD, directory.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
#endif
    return std::string("cannot write in the directory: ") + std::strerror(errno);
  }
  return {};
}

void SnapshotWriter::OnInputWaitBegins() {
  // On the game thread, the screen's only writer: no lock needed.
  frontend::CopyIndexedScreen(machine_screen_.video(), screen_);
  char name[16];
  std::snprintf(name, sizeof name, "%04d.png", next_number_++);
  // Put in place whole: whatever stands at the name is replaced, never opened (a FIFO planted
  // there would hold the game; a hard link would be written through).
  const std::string error = frontend::WritePngFile(directory_ / name, screen_);
  if (error.empty()) return;
  ++failures_;
  std::cerr << "vurnu: cannot write the snapshot " << error << '\n';
}

}  // namespace vurnu::app
