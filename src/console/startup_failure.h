// SPDX-License-Identifier: GPL-2.0-or-later
// A failure of the host before the game starts (no display for an explicit front-end, an
// unwritable output directory): the loader-failure form on standard output, exit code 255.
#pragma once

#include <string_view>

#include "machine/standard_streams.h"

namespace vurnu::console {

inline constexpr int kStartupFailureExitCode = 255;

// Writes CR LF, "run-time error ", `code`, CR LF, "- ", `text`, CR LF; returns 255.
int StartupFailure(machine::StandardStreams& streams, std::string_view code, std::string_view text);

}  // namespace vurnu::console
