// SPDX-License-Identifier: GPL-2.0-or-later
// The messages of the program's numbered errors.
#pragma once

#include <cstdint>
#include <string_view>

#include "console/program_stop.h"

namespace vurnu::console {

// The message for an error number; "Unprintable error" for a number without one.
std::string_view ErrorMessage(std::uint16_t error_number);

std::string_view InternalErrorMessage(InternalError error);
std::string_view StartupErrorMessage(StartupError error);

}  // namespace vurnu::console
