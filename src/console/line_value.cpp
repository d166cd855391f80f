// SPDX-License-Identifier: GPL-2.0-or-later
#include "console/line_value.h"

namespace vurnu::console {

// Extracts one string value from a typed line. An opening quote selects the quoted form, which
// keeps commas and inner spaces; a bare value is refused if it contains a comma.
std::optional<std::string> ParseLineValue(std::string_view line) {
  const std::size_t start = line.find_first_not_of(' ');
  // A blank line is an empty value, not a refusal.
  if (start == std::string_view::npos) return std::string{};
  line.remove_prefix(start);

  if (line.front() == '"') {
    const std::size_t close = line.find('"', 1);
    if (close == std::string_view::npos) return std::string(line.substr(1));
    const std::string_view after = line.substr(close + 1);
    if (after.find_first_not_of(' ') != std::string_view::npos) return std::nullopt;
    // For "ab" the closing quote is at 3, so two characters are taken from 1.
    return std::string(line.substr(1, close - 1));
  }

  if (line.find(',') != std::string_view::npos) return std::nullopt;
  // Always finds something, as the line now starts with a non-space.
  const std::size_t last = line.find_last_not_of(' ');
  return std::string(line.substr(0, last + 1));
}

}  // namespace vurnu::console
