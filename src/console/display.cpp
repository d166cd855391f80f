// SPDX-License-Identifier: GPL-2.0-or-later
#include "console/display.h"

#include <mutex>

#include "console/program_stop.h"

namespace vurnu::console {
namespace {

constexpr CallSite kSetDisplayModeSite{0x0112};
constexpr CallSite kSetTextColourSite{0x0126};

}  // namespace

Display::Display(machine::Machine& machine) : machine_(machine) {}

void Display::SetDisplayMode(std::int16_t mode) {
  taken_over_ = true;
  // The emulated adapter offers the two graphics modes the game uses.
  if (mode != 12 && mode != 13) FatalError(kIllegalFunctionCall, kSetDisplayModeSite);
  const auto requested = static_cast<machine::DisplayMode>(mode);
  if (requested == machine_.video().mode()) return;
  {
    std::lock_guard lock(machine_.video_mutex());
    machine_.video().SetMode(requested);
  }
  cursor_ = {1, 1};
  text_colour_ = 15;
  machine_.ScreenChanged();
}

void Display::ClearScreen() {
  taken_over_ = true;
  if (mode() != machine::DisplayMode::kText) {
    std::lock_guard lock(machine_.video_mutex());
    machine_.video().ClearTextRows(1, geometry().rows);
  }
  cursor_ = {1, 1};
  machine_.ScreenChanged();
}

void Display::SetTextColour(std::int16_t colour) {
  if (colour < 0 || colour > 255 || colour > geometry().highest_colour) {
    FatalError(kIllegalFunctionCall, kSetTextColourSite);
  }
  text_colour_ = static_cast<std::uint8_t>(colour);
}

void Display::PrintLine(std::string_view text) {
  {
    std::lock_guard lock(machine_.video_mutex());
    const int free_columns = columns() - (cursor_.column - 1);
    const auto length = static_cast<int>(text.size());
    if ((cursor_.column != 1 && length > free_columns) || text.size() >= 256) NewLineLocked();
    for (char byte : text) {
      if (cursor_.column > columns()) NewLineLocked();
      machine_.video().DrawGlyphCell(cursor_.row, cursor_.column, static_cast<std::uint8_t>(byte),
                                     text_colour_);
      ++cursor_.column;
    }
    NewLineLocked();
  }
  machine_.Notify([&](machine::MachineObserver& o) { o.OnPrintedLine(text); });
  machine_.ScreenChanged();
}

void Display::NewLine() {
  {
    std::lock_guard lock(machine_.video_mutex());
    NewLineLocked();
  }
  machine_.ScreenChanged();
}

void Display::NewLineLocked() {
  cursor_.column = 1;
  const int bottom = window_bottom_row();
  if (cursor_.row > bottom) cursor_.row = bottom;
  if (cursor_.row < bottom) {
    ++cursor_.row;
  } else {
    machine_.video().ScrollTextRowsUp(1, bottom);
  }
}

void Display::PutGlyph(std::uint8_t character, std::uint8_t colour) {
  {
    std::lock_guard lock(machine_.video_mutex());
    if (cursor_.column > columns()) NewLineLocked();
    machine_.video().DrawGlyphCell(cursor_.row, cursor_.column, character, colour);
    ++cursor_.column;
  }
  machine_.ScreenChanged();
}

void Display::DrawCell(TextCursor at, std::uint8_t character, std::uint8_t colour) {
  {
    std::lock_guard lock(machine_.video_mutex());
    machine_.video().DrawGlyphCell(at.row, at.column, character, colour);
  }
  machine_.ScreenChanged();
}

void Display::XorCell(TextCursor at, std::uint8_t character, std::uint8_t colour) {
  {
    std::lock_guard lock(machine_.video_mutex());
    machine_.video().XorGlyphCell(at.row, at.column, character, colour);
  }
  machine_.ScreenChanged();
}

}  // namespace vurnu::console
