// SPDX-License-Identifier: GPL-2.0-or-later
// Writes the run's text as UTF-8 lines: every printed line, every finished input line and the
// stop path's text.
#pragma once

#include <functional>
#include <ostream>
#include <string>
#include <string_view>

#include "console/console_events.h"

namespace vurnu::app {

// Writes a piece of text: empty when it was written, else why it could not be.
using TranscriptOutput = std::function<std::string(std::string_view utf8)>;

class TranscriptWriter : public console::ConsoleObserver {
 public:
  explicit TranscriptWriter(TranscriptOutput output) : output_(std::move(output)) {}
  // `out` must outlive the writer; the writer flushes after every piece of text.
  explicit TranscriptWriter(std::ostream& out);
  ~TranscriptWriter() override;

  // Ends the last line and flushes. Empty when the whole run was written, else why it could not
  // be (the first failure's reason); the run goes on either way.
  std::string Finish();

  void OnPrintedLine(std::string_view cp437) override;
  void OnInputLine(std::string_view cp437) override;
  void OnUnfinishedInputLine(std::string_view cp437) override;
  void OnConsoleText(std::string_view cp437) override;

 private:
  void Write(std::string_view utf8);
  void WriteLine(std::string_view cp437);
  void Put(std::string_view utf8);
  TranscriptOutput output_;
  bool at_line_start_ = true;
  bool finished_ = false;
  std::string failure_;
};

}  // namespace vurnu::app
