// SPDX-License-Identifier: GPL-2.0-or-later
// The host's standard input and output as the program sees them. The app provides the real
// ones; tests provide fakes.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vurnu::machine {

class StandardStreams {
 public:
  virtual ~StandardStreams() = default;
  // A stream counts as redirected when it is a regular file, a pipe or a socket.
  virtual bool input_redirected() const = 0;
  virtual bool output_redirected() const = 0;
  // Blocks for the next byte of redirected input; nullopt at its end or after WakeReader().
  virtual std::optional<std::uint8_t> ReadInputByte() = 0;
  virtual void WriteOutput(std::string_view bytes) = 0;
  // Unblocks a ReadInputByte() in progress, for an end request; later reads give nullopt.
  virtual void WakeReader() = 0;
};

// Streams with nothing behind them: neither redirected, no input, output dropped. For tools,
// benchmarks and tests that run the machine without a console.
class NullStreams final : public StandardStreams {
 public:
  bool input_redirected() const override { return false; }
  bool output_redirected() const override { return false; }
  std::optional<std::uint8_t> ReadInputByte() override { return std::nullopt; }
  void WriteOutput(std::string_view) override {}
  void WakeReader() override {}
};

}  // namespace vurnu::machine
