// SPDX-License-Identifier: GPL-2.0-or-later
// The process's real standard input and output on Windows: the console's or what they were
// redirected to. The console shows UTF-8.
#pragma once

#include <memory>

#include "app/standard_input_use.h"
#include "machine/standard_streams.h"

namespace vurnu::app {

class WindowsStreams : public machine::StandardStreams {
 public:
  explicit WindowsStreams(StandardInputUse input_use);
  ~WindowsStreams() override;

  bool input_redirected() const override { return input_redirected_; }
  bool output_redirected() const override { return output_redirected_; }
  std::optional<std::uint8_t> ReadInputByte() override;
  void WriteOutput(std::string_view bytes) override;
  void WakeReader() override;
  // No descriptor turns readable at an end request: Windows' files and pipes that the program
  // writes or reads never wait for one.
  int wake_fd() const { return -1; }

 private:
  struct InputQueue;

  bool input_redirected_;
  bool output_redirected_;
  // A read of a pipe cannot be given up on: a thread of its own reads into the queue, which it
  // shares, and a wake request leaves it waiting where no one listens any more.
  std::shared_ptr<InputQueue> input_;
  bool reader_started_ = false;
};

}  // namespace vurnu::app
