#include "app/transcript_writer.h"

#include "machine/cp437.h"

namespace vurnu::app {

TranscriptWriter::~TranscriptWriter() {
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

void TranscriptWriter::OnUnfinishedInputLine(std::string_view cp437) {
  file_ << machine::Cp437ToUtf8(cp437);
  file_.flush();
}

void TranscriptWriter::OnConsoleText(std::string_view cp437) {
  // Written as it comes, so a prompt without its line end can be read while the game waits.
  std::string text;
  for (char byte : cp437) {
    if (byte != '\r' && byte != '\a') text.push_back(byte);
  }
  file_ << machine::Cp437ToUtf8(text);
  file_.flush();
}

}  // namespace vurnu::app
