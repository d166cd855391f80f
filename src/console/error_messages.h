// The messages of the program's numbered errors.
#pragma once

#include <cstdint>
#include <string_view>

namespace vurnu::console {

// The message for an error number; "Unprintable error" for a number without one.
std::string_view ErrorMessage(std::uint16_t error_number);

}  // namespace vurnu::console
