// SPDX-License-Identifier: GPL-2.0-or-later
// A typed line of any bytes: its value is a piece of the line, taken as the line input's rules
// say, or the line is refused for a comma or for what follows a closing quote. Spaces before
// the value change nothing, and any value can be typed back between quotes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "console/line_value.h"
#include "fuzz_check.h"

namespace {

using vurnu::console::ParseLineValue;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const std::optional<std::string> value = ParseLineValue(line);

  FUZZ_CHECK(ParseLineValue(" " + std::string(line)) == value);

  const std::size_t start = line.find_first_not_of(' ');
  const bool quoted = start != std::string_view::npos && line[start] == '"';
  if (value) {
    FUZZ_CHECK(line.find(*value) != std::string_view::npos);  // a piece of the line
    if (quoted) {
      FUZZ_CHECK(value->find('"') == std::string::npos);
    } else {
      FUZZ_CHECK(value->find(',') == std::string::npos);
      FUZZ_CHECK(value->empty() || (value->front() != ' ' && value->back() != ' '));
      // Nothing but spaces around it.
      const std::size_t at = start == std::string_view::npos ? line.size() : start;
      FUZZ_CHECK(line.substr(at, value->size()) == *value);
      FUZZ_CHECK(line.substr(at + value->size()).find_first_not_of(' ') == std::string_view::npos);
    }
    // Whatever it is, the same value typed between quotes, with spaces around, gives it back.
    if (value->find('"') == std::string::npos) {
      FUZZ_CHECK(ParseLineValue("  \"" + *value + "\"  ") == value);
    }
  } else if (quoted) {
    // Refused only for what follows the closing quote.
    const std::size_t close = line.find('"', start + 1);
    FUZZ_CHECK(close != std::string_view::npos);
    FUZZ_CHECK(line.substr(close + 1).find_first_not_of(' ') != std::string_view::npos);
  } else {
    FUZZ_CHECK(line.find(',') != std::string_view::npos);
  }
  return 0;
}
