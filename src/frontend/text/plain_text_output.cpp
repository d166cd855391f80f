// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/text/plain_text_output.h"

#include "machine/cp437.h"

namespace vurnu::frontend {

void PlainTextOutput::Finish() {
  StartLine();
}

void PlainTextOutput::Write(std::string_view utf8) {
  if (utf8.empty()) return;
  write_(utf8);
  at_line_start_ = utf8.back() == '\n';
}

void PlainTextOutput::StartLine() {
  if (!at_line_start_) Write("\n");
}

std::string_view PlainTextOutput::Typed(std::string_view line) const {
  return line.substr(std::min(prompt_size_, line.size()));
}

void PlainTextOutput::OnInputWaitBegins() {
  // The title picture holds no text: a line says what the screen shows while the game waits.
  if (mode_() != machine::DisplayMode::kMode13) {
    picture_told_ = false;
    return;
  }
  if (picture_told_) return;
  picture_told_ = true;
  StartLine();
  Write(settings_.picture_note + "\n");
}

void PlainTextOutput::OnPrintedLine(std::string_view cp437) {
  Write(machine::Cp437ToUtf8(cp437) + '\n');
}

void PlainTextOutput::OnLinePromptShown(std::string_view cp437) {
  prompt_size_ = cp437.size();
  StartLine();
  Write(machine::Cp437ToUtf8(cp437));
  reading_a_line_ = true;
}

void PlainTextOutput::OnInputLine(std::string_view cp437) {
  reading_a_line_ = false;
  if (settings_.person_types) {
    at_line_start_ = true;  // the Enter that ended the typed line ended the shown one too
    return;
  }
  Write(machine::Cp437ToUtf8(Typed(cp437)) + '\n');
}

void PlainTextOutput::OnUnfinishedInputLine(std::string_view cp437) {
  reading_a_line_ = false;
  if (!settings_.person_types) Write(machine::Cp437ToUtf8(Typed(cp437)));
}

void PlainTextOutput::OnConsoleText(std::string_view cp437) {
  if (settings_.console_text_elsewhere) return;
  std::string text;
  for (const char byte : cp437) {
    if (byte != '\r' && byte != '\a') text.push_back(byte);
  }
  Write(machine::Cp437ToUtf8(text));
}

}  // namespace vurnu::frontend
