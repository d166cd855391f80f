// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/browser/page_screen.h"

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

}  // namespace

bool PageScreen::TakeChanges(const machine::Screen& screen) {
  // Read before the screen is copied: a change that lands in between is copied now and at worst
  // costs the next call a comparison that finds nothing. Read afterwards, the number could cover a
  // change the copy lacks.
  const std::uint64_t generation = screen.generation();
  if (taken_ && generation == taken_generation_) {
    changed_rows_.clear();
    return false;
  }
  taken_ = true;
  taken_generation_ = generation;
  screen.Read([&](const machine::VideoState& video) {
    copy_.TakeChanges(video);
    text_ = CellText(video);
  });
  changed_rows_ = copy_.ConvertChanges(frame_);
  // A frame of a new size comes back from ConvertChanges() with every row listed, so no bytes of
  // the old size stay in use.
  rgba_.resize(frame_.argb.size() * 4);
  const auto width = static_cast<std::size_t>(frame_.width_px);
  for (const RowSpan& span : changed_rows_) {
    const std::size_t first = static_cast<std::size_t>(span.first_row) * width;
    const std::size_t end = first + static_cast<std::size_t>(span.row_count) * width;
    for (std::size_t i = first; i < end; ++i) {
      const std::uint32_t argb = frame_.argb[i];
      std::uint8_t* pixel = &rgba_[i * 4];
      // Shifts make the byte order the same on any host: 0xFF112233 is stored as 11 22 33 FF.
      pixel[0] = static_cast<std::uint8_t>(argb >> 16);
      pixel[1] = static_cast<std::uint8_t>(argb >> 8);
      pixel[2] = static_cast<std::uint8_t>(argb);
      pixel[3] = static_cast<std::uint8_t>(argb >> 24);
    }
  }
  return !changed_rows_.empty();
}

}  // namespace vurnu::frontend
