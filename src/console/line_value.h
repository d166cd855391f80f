// SPDX-License-Identifier: GPL-2.0-or-later
// The value a finished input line gives: one string, quoted or not.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vurnu::console {

// Leading spaces are skipped. A value in double quotes is everything up to the closing quote (or
// the end of the line), unchanged; only spaces may follow it. Otherwise the value runs to the end
// of the line with trailing spaces removed. nullopt when the line is refused: a comma ends the
// value, or something other than spaces follows the closing quote.
std::optional<std::string> ParseLineValue(std::string_view line);

}  // namespace vurnu::console
