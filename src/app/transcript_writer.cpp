// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/transcript_writer.h"

#include <cerrno>
#include <cstring>

#include "machine/cp437.h"

namespace vurnu::app {

TranscriptWriter::TranscriptWriter(std::ostream& out)
    : output_([&out](std::string_view utf8) -> std::string {
        errno = 0;
        out << utf8;
        out.flush();
        if (out) return {};
        // The stream keeps no reason of its own; the failed write's errno is the host's.
        return errno != 0 ? std::strerror(errno) : "the write failed";
      }) {}

TranscriptWriter::~TranscriptWriter() {
  Finish();
}

std::string TranscriptWriter::Finish() {
  if (finished_) return failure_;
  // A file of whole lines, even when the run ended inside one (a prompt, *Break*).
  Put(at_line_start_ ? "" : "\n");
  finished_ = true;
  return failure_;
}

void TranscriptWriter::Put(std::string_view utf8) {
  // Nothing more after a failure: the reader learns of the first.
  if (!failure_.empty() || utf8.empty()) return;
  failure_ = output_(utf8);
}

void TranscriptWriter::Write(std::string_view utf8) {
  if (utf8.empty() || finished_) return;
  Put(utf8);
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
