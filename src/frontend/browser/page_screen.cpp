// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/browser/page_screen.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "frontend/frame/indexed_screen.h"
#include "machine/cp437.h"

namespace vurnu::frontend {
namespace {

// The cells' text; the text mode and mode 13's picture hold none.
std::string CellText(const machine::VideoState& video) {
  std::string text;
  // Only mode 12 gets past this check, so the cell walk below never runs for the other modes and
  // the page gets an empty string.
  if (video.mode() != machine::DisplayMode::kMode12) return text;
  const machine::ModeGeometry& geometry = video.geometry();
  for (int row = 1; row <= geometry.rows; ++row) {
    std::string line;
    for (int column = 1; column <= geometry.columns; ++column) {
      machine::AppendUtf8(line, machine::Cp437ToUnicode(video.cell(row, column).character));
    }
    const std::size_t end = line.find_last_not_of(' ');
    // A row of nothing but blanks is erased to length 0, yet still gets its newline below, so the
    // rows under it keep their line numbers.
    line.erase(end == std::string::npos ? 0 : end + 1);
    text += line;
    text += '\n';
  }
  const std::size_t end = text.find_last_not_of('\n');
  text.erase(end == std::string::npos ? 0 : end + 1);
  return text;
}

// The host colour (0xRRGGBB) a mode 12 colour number shows.
std::uint32_t CellRgb(const machine::VideoState& video, std::uint8_t colour) {
  return DacColourToArgb(video.dac()[video.attribute_registers()[colour & 15]]) & 0xFFFFFF;
}

}  // namespace

bool PageScreen::TakeChanges(const machine::Screen& screen) {
  const bool read = watch_.ReadIfChanged(screen, [&](const machine::VideoState& video) {
    copy_.TakeChanges(video);
    text_ = CellText(video);
    styled_text_.reset();
    const bool has_text = video.mode() == machine::DisplayMode::kMode12;
    cells_.rows = has_text ? video.geometry().rows : 0;
    cells_.columns = has_text ? video.geometry().columns : 0;
    for (int row = 1; row <= cells_.rows; ++row) {
      for (int column = 1; column <= cells_.columns; ++column) {
        cells_.cells[static_cast<std::size_t>((row - 1) * cells_.columns + column - 1)] =
            video.cell(row, column);
      }
    }
    for (std::uint8_t colour = 0; colour < 16; ++colour) {
      cells_.palette_rgb[colour] = has_text ? CellRgb(video, colour) : 0;
    }
    cells_.cursor = has_text ? video.input_cursor() : std::nullopt;
  });
  if (!read) {
    changed_rows_.clear();
    return false;
  }
  changed_rows_ = copy_.ConvertChanges(frame_);
  rgba_.resize(frame_.argb.size() * 4);
  const auto width = static_cast<std::size_t>(frame_.width_px);
  for (const RowSpan& span : changed_rows_) {
    const std::size_t first = static_cast<std::size_t>(span.first_row) * width;
    const std::size_t end = first + static_cast<std::size_t>(span.row_count) * width;
    for (std::size_t i = first; i < end; ++i) {
      const std::uint32_t argb = frame_.argb[i];
      std::uint8_t* pixel = &rgba_[i * 4];
      pixel[0] = static_cast<std::uint8_t>(argb >> 16);
      pixel[1] = static_cast<std::uint8_t>(argb >> 8);
      pixel[2] = static_cast<std::uint8_t>(argb);
      pixel[3] = static_cast<std::uint8_t>(argb >> 24);
    }
  }
  return !changed_rows_.empty();
}

const std::string& PageScreen::styled_text() {
  if (styled_text_) return *styled_text_;
  std::string& text = styled_text_.emplace();
  std::size_t kept = 0;  // the end of the last row with text
  for (int row = 0; row < cells_.rows; ++row) {
    const machine::TextCell* cells =
        &cells_.cells[static_cast<std::size_t>(row) * static_cast<std::size_t>(cells_.columns)];
    // The cursor's column on this row (from 0), or -1.
    const int cursor_column =
        cells_.cursor && cells_.cursor->row == row + 1 ? cells_.cursor->column - 1 : -1;
    int end = cells_.columns;
    while (end > 0 && cells[end - 1].character == ' ') --end;
    end = std::max(end, cursor_column + 1);
    std::optional<std::uint32_t> run_rgb;
    for (int column = 0; column < end; ++column) {
      const bool at_cursor = column == cursor_column;
      const std::uint32_t rgb =
          cells_.palette_rgb[(at_cursor ? cells_.cursor->colour : cells[column].colour) & 15];
      if (!run_rgb || ((cells[column].character != ' ' || at_cursor) && rgb != *run_rgb)) {
        char marker[8];
        std::snprintf(marker, sizeof marker, "\x1b%06x", static_cast<unsigned>(rgb));
        text += marker;
        run_rgb = rgb;
      }
      if (at_cursor) text += '\x1c';
      machine::AppendUtf8(text, machine::Cp437ToUnicode(cells[column].character));
    }
    text += '\n';
    if (end > 0) kept = text.size();
  }
  text.erase(kept);
  return text;
}

}  // namespace vurnu::frontend
