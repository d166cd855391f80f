// SPDX-License-Identifier: GPL-2.0-or-later
// The screen as the page draws it on its canvas: the mode's own pixels in the canvas's byte
// order (red, green, blue, alpha), brought up to date one change of the screen at a time, only
// the rows that changed; and the text of the screen's cells, which the page gives to screen
// readers as the canvas's content.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "frontend/frame/host_frame.h"
#include "frontend/frame/screen_copy.h"
#include "frontend/frame/screen_watch.h"
#include "machine/screen.h"

namespace vurnu::frontend {

class PageScreen {
 public:
  // Takes what changed since the last call; false when the player would see no change. Reads
  // the screen under its lock and converts after it.
  bool TakeChanges(const machine::Screen& screen);

  int width_px() const { return frame_.width_px; }
  int height_px() const { return frame_.height_px; }
  // The rows the last TakeChanges() changed, top to bottom.
  const std::vector<RowSpan>& changed_rows() const { return changed_rows_; }
  // width_px() * height_px() pixels, four bytes each.
  const std::vector<std::uint8_t>& rgba() const { return rgba_; }
  // The cells' text as the last TakeChanges() saw it: one UTF-8 line per text row, without
  // trailing blanks; nothing in the modes that show no text.
  const std::string& text() const { return text_; }
  // The same rows in their colours, for the page's text view: each run of characters begins
  // with ESC (1Bh) and its colour as six hex digits (rrggbb); a blank takes the colour of the
  // run it is in; the line input's cursor stands as FS (1Ch) before the character of its
  // cell; rows end with '\n', and blank rows after the last text (or the cursor) are left out.
  // Made when asked for, from the cells kept at the last TakeChanges(): a page that shows the
  // canvas alone pays nothing for it.
  const std::string& styled_text();
  // The colour the cells' blank pixels show (colour 0), 0xRRGGBB.
  std::uint32_t background_rgb() const { return cells_.palette_rgb[0]; }

 private:
  ScreenWatch watch_;
  ScreenCopy copy_;
  HostFrame frame_;
  std::vector<RowSpan> changed_rows_;
  std::vector<std::uint8_t> rgba_;
  std::string text_;
  // What the styled text is made of: mode 12's cells and their colours, or no rows.
  struct Cells {
    int rows = 0;
    int columns = 0;
    std::array<machine::TextCell, machine::kMaxTextColumns * machine::kMaxTextRows> cells{};
    std::array<std::uint32_t, 16> palette_rgb{};
    std::optional<machine::InputCursor> cursor;
  };
  Cells cells_;
  std::optional<std::string> styled_text_;  // made from cells_, until the next change
};

}  // namespace vurnu::frontend
