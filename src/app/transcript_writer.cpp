#include "app/transcript_writer.h"

#include "machine/cp437.h"

namespace vurnu::app {

TranscriptWriter::~TranscriptWriter() {
  if (!console_line_.empty()) WriteLine(console_line_);
  file_.flush();
}

void TranscriptWriter::WriteLine(std::string_view cp437) {
  file_ << machine::Cp437ToUtf8(cp437) << '\n';
  file_.flush();
}

void TranscriptWriter::OnPrintedLine(std::string_view cp437) {
  WriteLine(cp437);
}

void TranscriptWriter::OnInputLine(std::string_view cp437) {
  WriteLine(cp437);
}

void TranscriptWriter::OnConsoleText(std::string_view cp437) {
  for (char byte : cp437) {
    if (byte == '\n') {
      WriteLine(console_line_);
      console_line_.clear();
    } else if (byte != '\r' && byte != '\a') {
      console_line_.push_back(byte);
    }
  }
}

}  // namespace vurnu::app
