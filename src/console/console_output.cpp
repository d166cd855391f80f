// SPDX-License-Identifier: GPL-2.0-or-later
#include "console/console_output.h"

#include <utility>

namespace vurnu::console {
namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr char kBell = '\a';

}  // namespace

ConsoleOutput::ConsoleOutput(machine::StandardStreams& streams, Display& display,
                             std::function<void()> bell)
    : streams_(streams), display_(display), bell_(std::move(bell)) {}

void ConsoleOutput::Write(std::string_view bytes) {
  if (bytes.empty()) return;
  display_.events().Notify([&](ConsoleObserver& o) { o.OnConsoleText(bytes); });
  if (streams_.output_redirected()) {
    streams_.WriteOutput(bytes);
    return;
  }
  WriteToScreen(bytes);
}

void ConsoleOutput::WriteToScreen(std::string_view bytes) {
  // The bell may wait for music, so it rings outside the video lock; the text before it is
  // shown first.
  while (!bytes.empty()) {
    const std::size_t bell_at = bytes.find(kBell);
    const std::string_view text = bytes.substr(0, bell_at);
    if (!text.empty()) {
      TextCursor cursor = display_.cursor();
      display_.screen().Update([&](machine::VideoState& video) {
        const int columns = video.geometry().columns;
        for (char byte : text) {
          if (byte == kCarriageReturn) {
            cursor.column = 1;
          } else if (byte == kLineFeed) {
            LineFeed(video, cursor);
          } else {
            if (cursor.column > columns) {  // the pending wrap of a full row
              cursor.column = 1;
              LineFeed(video, cursor);
            }
            video.DrawGlyphCell(cursor.row, cursor.column, static_cast<std::uint8_t>(byte),
                                kConsoleTextColour);
            ++cursor.column;
          }
        }
      });
      display_.set_cursor(cursor);
    }
    if (bell_at == std::string_view::npos) break;
    if (bell_) bell_();
    bytes.remove_prefix(bell_at + 1);
  }
}

void ConsoleOutput::LineFeed(machine::VideoState& video, TextCursor& cursor) {
  // The console knows no text window: at the grid's last row the whole screen scrolls.
  const int rows = video.geometry().rows;
  if (cursor.row > rows) cursor.row = rows;
  if (cursor.row < rows) {
    ++cursor.row;
  } else {
    video.ScrollTextRowsUp(1, rows);
  }
}

}  // namespace vurnu::console
