// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/transcript_writer.h"

#include "machine/cp437.h"

namespace vurnu::app {

TranscriptWriter::~TranscriptWriter() {
  // A file of whole lines, even when the run ended inside one (a prompt, *Break*).
  if (!at_line_start_) file_ << '\n';
  file_.flush();
}

void TranscriptWriter::Write(std::string_view utf8) {
  if (utf8.empty()) return;
  file_ << utf8;
  file_.flush();
  at_line_start_ = utf8.back() == '\n';
}

void TranscriptWriter::WriteLine(std::string_view cp437) {
  Write(machine::Cp437ToUtf8(cp437) + '\n');
}

void TranscriptWriter::OnPrintedLine(std::string_view cp437) {
  WriteLine(cp437);
}

void TranscriptWriter::OnInputLine(std::string_view cp437) {
  WriteLine(cp437);
}

void TranscriptWriter::OnUnfinishedInputLine(std::string_view cp437) {
  Write(machine::Cp437ToUtf8(cp437));
}

void TranscriptWriter::OnConsoleText(std::string_view cp437) {
  // Written as it comes, so a prompt without its line end can be read while the game waits.
  std::string text;
  for (char byte : cp437) {
    if (byte != '\r' && byte != '\a') text.push_back(byte);
  }
  Write(machine::Cp437ToUtf8(text));
}

}  // namespace vurnu::app
