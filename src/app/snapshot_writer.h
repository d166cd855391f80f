// SPDX-License-Identifier: GPL-2.0-or-later
// Writes the visible screen as DIR/0001.png, 0002.png, ... each time the game begins a wait
// for input, in the mode's own pixels and the DAC's colours.
#pragma once

#include <filesystem>

#include "console/console_events.h"
#include "frontend/frame/indexed_screen.h"
#include "machine/screen.h"

namespace vurnu::app {

class SnapshotWriter : public console::ConsoleObserver {
 public:
  SnapshotWriter(const machine::Screen& screen, std::filesystem::path directory)
      : machine_screen_(screen), directory_(std::move(directory)) {}

  // Creates the directory, and any missing directories above it; an empty string when it is
  // usable, else the reason (without the directory's name). Writes no file.
  static std::string Prepare(const std::filesystem::path& directory);

  void OnInputWaitBegins() override;
  // The snapshots that could not be written (each said on standard error as it failed).
  int failures() const { return failures_; }

 private:
  const machine::Screen& machine_screen_;
  std::filesystem::path directory_;
  int next_number_ = 1;
  int failures_ = 0;
  frontend::IndexedScreen screen_;
};

}  // namespace vurnu::app
