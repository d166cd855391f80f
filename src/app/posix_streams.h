// SPDX-License-Identifier: GPL-2.0-or-later
// The process's real standard input and output.
#pragma once

#include "app/standard_input_use.h"
#include "machine/standard_streams.h"

namespace vurnu::app {

class PosixStreams : public machine::StandardStreams {
 public:
  explicit PosixStreams(StandardInputUse input_use);
  ~PosixStreams() override;

  bool input_redirected() const override { return input_redirected_; }
  bool output_redirected() const override { return output_redirected_; }
  std::optional<std::uint8_t> ReadInputByte() override;
  void WriteOutput(std::string_view bytes) override;
  void WakeReader() override;
  // Turns readable at WakeReader() and stays so, for the other waits that must not outlast an
  // end request (the data files, the output files).
  int wake_fd() const { return wake_pipe_[0]; }

 private:
  bool input_redirected_;
  bool output_redirected_;
  int wake_pipe_[2] = {-1, -1};
};

// A regular file, a pipe or a socket; a terminal, /dev/null or a closed stream is not.
bool IsRedirected(int fd);

// Puts /dev/null on standard input, output and error where they are closed, so that no file
// the program opens later takes their numbers (and gets the console's text or reads). Call it
// first, before anything is opened.
void OpenClosedStandardDescriptors();

}  // namespace vurnu::app
