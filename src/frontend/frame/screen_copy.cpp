// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/frame/screen_copy.h"

#include <algorithm>
#include <cstring>

namespace vurnu::frontend {

void ScreenCopy::MarkAllRows() {
  std::fill(row_changed_.begin(), row_changed_.end(), std::uint8_t{1});
}

void ScreenCopy::TakeChanges(const machine::VideoState& video) {
  // taken_ is needed besides the mode: mode_ starts as kText, so a first call in the text mode
  // would otherwise look like no change and leave the copy empty.
  if (!taken_ || video.mode() != mode_) {
    CopyIndexedScreen(video, screen_);
    taken_ = true;
    mode_ = video.mode();
    // Assigned, not just filled, because the number of rows can change with the mode, from 480 to
    // 200 for example.
    row_changed_.assign(static_cast<std::size_t>(screen_.height_px), 1);
    return;
  }
  ReadScreenPalette(video, palette_now_);
  if (palette_now_ != screen_.palette_argb) {
    // The swap leaves the old palette's storage in palette_now_ for the next call.
    screen_.palette_argb.swap(palette_now_);
    MarkAllRows();
  }
  const auto width = static_cast<std::size_t>(screen_.width_px);
  for (int y = 0; y < screen_.height_px; ++y) {
    const std::uint8_t* shown = VideoMemoryRow(video, y);
    if (shown == nullptr) return;  // the text mode: black throughout, as copied when it began
    std::uint8_t* copied = screen_.row(y);
    if (std::memcmp(copied, shown, width) != 0) {
      std::memcpy(copied, shown, width);
      // Flags add up over several calls until ConvertChanges() clears them, so no change is lost
      // when conversion runs less often.
      row_changed_[static_cast<std::size_t>(y)] = 1;
    }
  }
}

std::vector<RowSpan> ScreenCopy::ConvertChanges(HostFrame& frame) {
  // Also true for a frame that has never been filled, whose size is 0x0.
  const bool resized = frame.width_px != screen_.width_px || frame.height_px != screen_.height_px;
  if (resized) {
    frame.width_px = screen_.width_px;
    frame.height_px = screen_.height_px;
    frame.argb.assign(
        static_cast<std::size_t>(frame.width_px) * static_cast<std::size_t>(frame.height_px),
        0xFF000000u);
    MarkAllRows();
  }
  std::vector<RowSpan> spans;
  for (int y = 0; y < screen_.height_px; ++y) {
    if (row_changed_[static_cast<std::size_t>(y)] == 0) continue;
    // A row directly below the last run extends it: changed rows 3, 4, 5 and 9 give {3, 3} and {9,
    // 1}.
    if (!spans.empty() && spans.back().first_row + spans.back().row_count == y) {
      ++spans.back().row_count;
    } else {
      spans.push_back({y, 1});
    }
  }
  for (const RowSpan& span : spans) ConvertRows(screen_, span, frame);
  std::fill(row_changed_.begin(), row_changed_.end(), std::uint8_t{0});
  return spans;
}

}  // namespace vurnu::frontend
