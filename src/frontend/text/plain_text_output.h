// SPDX-License-Identifier: GPL-2.0-or-later
// What the text front-end shows: each new line of the game's text as plain UTF-8, told by the
// console as it prints (the lines, the line input's prompt, the console's own text), with no
// escape sequences; a short note when the game waits at its title picture, which has no text.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <string_view>

#include "console/console_events.h"
#include "machine/display_geometry.h"

namespace vurnu::frontend {

struct PlainTextSettings {
  // A person types the lines, and the terminal or the editor shows what they type; else the
  // game reads redirected standard input itself, and the typed line is shown as the game took it.
  bool person_types = true;
  // The console's text goes to standard output itself (it is redirected): not shown twice.
  bool console_text_elsewhere = false;
  std::string picture_note = "[picture]";
};

class PlainTextOutput : public console::ConsoleObserver {
 public:
  // `write` takes UTF-8 text; `mode` tells the screen's display mode (on the game thread).
  PlainTextOutput(PlainTextSettings settings, std::function<void(std::string_view)> write,
                  std::function<machine::DisplayMode()> mode)
      : settings_(std::move(settings)), write_(std::move(write)), mode_(std::move(mode)) {}

  // Any thread: the game waits for a typed line (the code lock), so a line's end is its Enter.
  bool reading_a_line() const { return reading_a_line_.load(); }
  // Ends the last line, once the run is over.
  void Finish();

  void OnInputWaitBegins() override;
  void OnPrintedLine(std::string_view cp437) override;
  void OnLinePromptShown(std::string_view cp437) override;
  void OnInputLine(std::string_view cp437) override;
  void OnUnfinishedInputLine(std::string_view cp437) override;
  void OnConsoleText(std::string_view cp437) override;

 private:
  void Write(std::string_view utf8);
  void StartLine();
  // What the player typed at the prompt: the input line after its prompt.
  std::string_view Typed(std::string_view line) const;

  const PlainTextSettings settings_;
  const std::function<void(std::string_view)> write_;
  const std::function<machine::DisplayMode()> mode_;
  bool at_line_start_ = true;
  bool picture_told_ = false;
  std::size_t prompt_size_ = 0;
  std::atomic<bool> reading_a_line_{false};
};

}  // namespace vurnu::frontend
