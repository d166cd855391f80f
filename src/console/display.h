// SPDX-License-Identifier: GPL-2.0-or-later
// The screen as the game uses it: display modes 12 and 13, the text cursor, the scrolling text
// window, the text colour, and printing whole lines. Runs on the game thread; every change goes
// through the machine's screen.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/console_events.h"
#include "machine/screen.h"

namespace vurnu::console {

struct TextCursor {
  int row = 1;     // from 1 at the top
  int column = 1;  // from 1 at the left; one past the last column while a wrap is pending
  friend bool operator==(const TextCursor&, const TextCursor&) = default;
};

class Display {
 public:
  // `events` hears of every printed line, and of what the rest of the console reports.
  Display(machine::Screen& screen, const ConsoleEvents& events);

  void SetDisplayMode(std::int16_t mode);
  void ClearScreen();
  void SetTextColour(std::int16_t colour);
  void PrintLine(std::string_view text);

  // Shared with the line input and the stop path.
  machine::DisplayMode mode() const { return video().mode(); }
  const machine::ModeGeometry& geometry() const { return video().geometry(); }
  int columns() const { return geometry().columns; }
  // The last row of the scrolling text window; the grid's last row lies below it.
  int window_bottom_row() const { return geometry().rows - 1; }
  TextCursor cursor() const { return cursor_; }
  void set_cursor(TextCursor cursor) { cursor_ = cursor; }
  std::uint8_t text_colour() const { return text_colour_; }
  bool taken_over() const { return taken_over_; }
  const ConsoleEvents& events() const { return events_; }

  // Moves to the start of the next row, scrolling the text window at its bottom.
  void NewLine();
  // Draws one glyph at the cursor in `colour` and advances; a pending wrap is taken first.
  void PutGlyph(std::uint8_t character, std::uint8_t colour);
  // Draws a glyph cell without moving the cursor (the line input's redraws).
  void DrawCell(TextCursor at, std::uint8_t character, std::uint8_t colour);
  // The line input's cursor drawn by exclusive-or: the second time at a cell removes it.
  void ToggleInputCursor(TextCursor at, machine::CursorShape shape, std::uint8_t colour);

  // The screen it draws on: console text goes on at its cursor there.
  machine::Screen& screen() { return screen_; }

 private:
  const machine::VideoState& video() const { return screen_.video(); }
  // NewLine() within a change of the screen.
  void NewLineOn(machine::VideoState& video);

  machine::Screen& screen_;
  const ConsoleEvents& events_;
  TextCursor cursor_;
  std::uint8_t text_colour_ = 7;
  bool taken_over_ = false;
};

}  // namespace vurnu::console
