// Standard streams that are neither redirected nor read, for machines in tests.
#pragma once

#include "machine/standard_streams.h"

namespace vurnu::frontend::audio::testing {

class QuietStreams : public machine::StandardStreams {
 public:
  bool input_redirected() const override { return false; }
  bool output_redirected() const override { return false; }
  std::optional<std::uint8_t> ReadInputByte() override { return std::nullopt; }
  void WriteOutput(std::string_view) override {}
  void WakeReader() override {}
};

}  // namespace vurnu::frontend::audio::testing
