// SPDX-License-Identifier: GPL-2.0-or-later
#include "console/display.h"

#include "console/program_stop.h"

namespace vurnu::console {
namespace {

// Keeps the text cursor and colour of the emulated screen and draws with them inside
// screen().Update(). PrintLine(), NewLine() and PutGlyph() move the shared cursor, while
// DrawCell() and ToggleInputCursor() draw at a given place and leave it alone. The cursor's column
// may stand one past the last: a full row wraps only when the next glyph comes.
constexpr CallSite kSetDisplayModeSite{0x0112};
constexpr CallSite kSetTextColourSite{0x0126};

}  // namespace

Display::Display(machine::Screen& screen, const ConsoleEvents& events)
    : screen_(screen), events_(events) {}

void Display::SetDisplayMode(std::int16_t mode) {
  taken_over_ = true;
  // The emulated adapter offers the two graphics modes the game uses.
  if (mode != 12 && mode != 13) FatalError(kIllegalFunctionCall, kSetDisplayModeSite);
  const auto requested = static_cast<machine::DisplayMode>(mode);
  // Asking for the current mode again keeps the picture, the cursor and the text colour.
  if (requested == video().mode()) return;
  screen().Update([&](machine::VideoState& video) { video.SetMode(requested); });
  cursor_ = {1, 1};
  text_colour_ = 15;
}

void Display::ClearScreen() {
  taken_over_ = true;
  screen().Update([&](machine::VideoState& video) {
    if (video.mode() != machine::DisplayMode::kText) video.ClearTextRows(1, geometry().rows);
  });
  cursor_ = {1, 1};
}

void Display::SetTextColour(std::int16_t colour) {
  // The limit of 255 protects the cast below, where 256 would become 0.
  if (colour < 0 || colour > 255 || colour > geometry().highest_colour) {
    FatalError(kIllegalFunctionCall, kSetTextColourSite);
  }
  text_colour_ = static_cast<std::uint8_t>(colour);
}

void Display::PrintLine(std::string_view text) {
  screen().Update([&](machine::VideoState& video) {
    const int free_columns = columns() - (cursor_.column - 1);
    const auto length = static_cast<int>(text.size());
    // With 80 columns and the cursor in column 71, 10 are free: a text of 10 stays on the row, one
    // of 11 starts a new one. From column 1 a text too long for the row just wraps, but 256 bytes
    // or more move down first even there.
    if ((cursor_.column != 1 && length > free_columns) || text.size() >= 256) NewLineOn(video);
    for (char byte : text) {
      if (cursor_.column > columns()) NewLineOn(video);
      video.DrawGlyphCell(cursor_.row, cursor_.column, static_cast<std::uint8_t>(byte),
                          text_colour_);
      ++cursor_.column;
    }
    // After an exactly full row the wrap is still pending, so this ends the row without leaving an
    // empty one.
    NewLineOn(video);
  });
  events_.Notify([&](ConsoleObserver& o) { o.OnPrintedLine(text); });
}

void Display::NewLine() {
  screen().Update([&](machine::VideoState& video) { NewLineOn(video); });
}

// Takes the video state because its callers are already inside Update().
void Display::NewLineOn(machine::VideoState& video) {
  cursor_.column = 1;
  const int bottom = window_bottom_row();
  // With the window's bottom at 20 and the cursor in row 22, the row becomes 20 and the text
  // scrolls.
  if (cursor_.row > bottom) cursor_.row = bottom;
  if (cursor_.row < bottom) {
    ++cursor_.row;
  } else {
    video.ScrollTextRowsUp(1, bottom);
  }
}

void Display::PutGlyph(std::uint8_t character, std::uint8_t colour) {
  screen().Update([&](machine::VideoState& video) {
    if (cursor_.column > columns()) NewLineOn(video);
    video.DrawGlyphCell(cursor_.row, cursor_.column, character, colour);
    ++cursor_.column;
  });
}

void Display::DrawCell(TextCursor at, std::uint8_t character, std::uint8_t colour) {
  screen().Update([&](machine::VideoState& video) {
    video.DrawGlyphCell(at.row, at.column, character, colour);
  });
}

// Drawn by XOR, so repeating the call with the same arguments takes the cursor off again.
void Display::ToggleInputCursor(TextCursor at, machine::CursorShape shape, std::uint8_t colour) {
  screen().Update(
      [&](machine::VideoState& video) { video.XorInputCursor(at.row, at.column, shape, colour); });
}

}  // namespace vurnu::console
