// SPDX-License-Identifier: GPL-2.0-or-later
// A command line of any arguments (the input's bytes, cut at each NUL): the parser either
// gives options a run can use, or stops with exit code 0 (help, version) or 2 (a usage error
// said on standard error). No option is left with an empty value.
#include <cstdint>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"
#include "fuzz_check.h"

namespace {

// Standard output and error for one parse, kept from the fuzzer's own output.
class CapturedOutput {
 public:
  CapturedOutput()
      : out_(std::cout.rdbuf(out_text_.rdbuf())), err_(std::cerr.rdbuf(err_text_.rdbuf())) {}
  ~CapturedOutput() {
    std::cout.rdbuf(out_);
    std::cerr.rdbuf(err_);
  }
  std::string error_text() const { return err_text_.str(); }

 private:
  std::ostringstream out_text_;
  std::ostringstream err_text_;
  std::streambuf* out_;
  std::streambuf* err_;
};

bool Empty(const std::optional<std::filesystem::path>& path) {
  return path && path->empty();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> arguments{"vurnu"};
  std::string argument;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      arguments.push_back(argument);
      argument.clear();
    } else {
      argument += static_cast<char>(data[i]);
    }
  }
  if (!argument.empty()) arguments.push_back(argument);
  std::vector<char*> argv;
  for (std::string& each : arguments) argv.push_back(each.data());
  argv.push_back(nullptr);

  vurnu::app::ParseResult result;
  std::string error_text;
  {
    CapturedOutput output;
    // No settings file: the command line alone is under test.
    result =
        vurnu::app::ParseOptions(static_cast<int>(arguments.size()), argv.data(), std::nullopt);
    error_text = output.error_text();
  }
  if (!result.options) {
    FUZZ_CHECK(result.exit_code == 0 || result.exit_code == 2);
    // A usage error says why in a line of its own, then the usage.
    if (result.exit_code == 2) FUZZ_CHECK(error_text.starts_with("vurnu: "));
    return 0;
  }
  FUZZ_CHECK(result.exit_code == 0);
  const vurnu::app::Options& options = *result.options;
  FUZZ_CHECK(!Empty(options.keys_file) && !Empty(options.data_dir) &&
             !Empty(options.snapshot_dir) && !Empty(options.transcript_file) &&
             !Empty(options.speaker_log_file));
  FUZZ_CHECK(options.audio == "device" || options.audio == "none" ||
             (options.audio.starts_with("wav:") && options.audio.size() > 4));
  FUZZ_CHECK(options.scale == 0 || (options.scale >= 1 && options.scale <= 16));
  return 0;
}
