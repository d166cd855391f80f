// SPDX-License-Identifier: GPL-2.0-or-later
// A front-end's running copy of the screen. Under the video lock it compares the video memory
// with its copy and copies only the rows that differ; after the lock it converts only those
// rows to host colours. A change of mode or palette counts as a change of every row.
#pragma once

#include <cstdint>
#include <vector>

#include "frontend/frame/host_frame.h"
#include "frontend/frame/indexed_screen.h"

namespace vurnu::frontend {

class ScreenCopy {
 public:
  // Brings the copy up to date. The caller holds the video lock.
  void TakeChanges(const machine::VideoState& video);

  // Converts the rows changed since the last call into `frame` (resized, and then converted
  // whole, when the screen's size changed) and returns them as runs of neighbouring rows, top
  // to bottom; empty when nothing the player sees has changed.
  std::vector<RowSpan> ConvertChanges(HostFrame& frame);

 private:
  void MarkAllRows();

  bool taken_ = false;
  machine::DisplayMode mode_ = machine::DisplayMode::kText;
  IndexedScreen screen_;
  std::vector<std::uint32_t> palette_now_;  // reused, so that taking changes allocates nothing
  std::vector<std::uint8_t> row_changed_;   // one flag per row, cleared by ConvertChanges
};

}  // namespace vurnu::frontend
