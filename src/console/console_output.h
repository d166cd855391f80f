// SPDX-License-Identifier: GPL-2.0-or-later
// Console text: how every character of the stop path reaches the user. On a graphics screen it
// continues at the display's text cursor in colour 15 and the mode's font, scrolling the whole
// screen by one text row at the bottom; with standard output redirected it goes to standard
// output instead of the screen. Either way the observers (the transcript) see it.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "console/display.h"
#include "machine/standard_streams.h"

namespace vurnu::console {

inline constexpr std::uint8_t kConsoleTextColour = 15;

class ConsoleOutput {
 public:
  // `bell` sounds the console bell for BEL; it may be empty (silence).
  ConsoleOutput(machine::StandardStreams& streams, Display& display, std::function<void()> bell);

  // CR goes to column 1, LF to the next row, BEL rings the bell; every other byte is a glyph.
  void Write(std::string_view bytes);

 private:
  void WriteToScreen(std::string_view bytes);
  static void LineFeed(machine::VideoState& video, TextCursor& cursor);

  machine::StandardStreams& streams_;
  Display& display_;
  std::function<void()> bell_;
};

}  // namespace vurnu::console
