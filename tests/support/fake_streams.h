// SPDX-License-Identifier: GPL-2.0-or-later
// Standard streams for tests: redirection flags, input bytes from memory, output captured.
#pragma once

#include <deque>
#include <string>

#include "machine/standard_streams.h"

namespace vurnu::testing {

// Plays a program's standard streams from memory: input bytes come off the front of a queue, and
// all output gathers in one string for the test to inspect. Input ends with nullopt when the queue
// runs dry or once WakeReader has been called. Nothing clears that flag again.
class FakeStreams : public machine::StandardStreams {
 public:
  FakeStreams() = default;
  // Redirected standard input holding `input`.
  static FakeStreams WithInput(std::string input) {
    FakeStreams streams;
    streams.input_redirected_ = true;
    streams.input_.assign(input.begin(), input.end());
    return streams;
  }

  bool input_redirected() const override { return input_redirected_; }
  bool output_redirected() const override { return output_redirected_; }
  std::optional<std::uint8_t> ReadInputByte() override {
    // The wake-up is checked first, so bytes still queued after it stay unread.
    if (woken_ || input_.empty()) return std::nullopt;
    // Where char is signed, the cast keeps bytes from 80h up at 128 to 255.
    const auto byte = static_cast<std::uint8_t>(input_.front());
    input_.pop_front();
    return byte;
  }
  void WriteOutput(std::string_view bytes) override { output_.append(bytes); }
  void WakeReader() override { woken_ = true; }

  void set_output_redirected(bool redirected) { output_redirected_ = redirected; }
  const std::string& output() const { return output_; }

 private:
  bool input_redirected_ = false;
  bool output_redirected_ = false;
  bool woken_ = false;
  std::deque<char> input_;
  std::string output_;
};

}  // namespace vurnu::testing
