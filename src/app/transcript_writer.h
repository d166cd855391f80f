// SPDX-License-Identifier: GPL-2.0-or-later
// Writes the run's text as UTF-8 lines: every printed line, every finished input line and the
// stop path's text.
#pragma once

#include <ostream>
#include <string>

#include "console/console_events.h"

namespace vurnu::app {

class TranscriptWriter : public console::ConsoleObserver {
 public:
  // `out` must outlive the writer; the writer flushes after every piece of text.
  explicit TranscriptWriter(std::ostream& out) : file_(out) {}
  ~TranscriptWriter() override;

  void OnPrintedLine(std::string_view cp437) override;
  void OnInputLine(std::string_view cp437) override;
  void OnUnfinishedInputLine(std::string_view cp437) override;
  void OnConsoleText(std::string_view cp437) override;

 private:
  void Write(std::string_view utf8);
  void WriteLine(std::string_view cp437);
  std::ostream& file_;
  bool at_line_start_ = true;
};

}  // namespace vurnu::app
