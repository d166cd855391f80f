// SPDX-License-Identifier: GPL-2.0-or-later
// Options that take a value but were given none: "--transcript=" with nothing after the "=",
// "--transcript" last or just before another option, or "--transcript" before an empty
// argument. The command-line parser would take the next argument as the value instead
// ("--transcript= --video=none" wrote a file named "--video=none"), or the empty one.
#pragma once

#include <CLI/CLI.hpp>
#include <string>

namespace vurnu::app {

// The first such option's reason ("--transcript needs a value"), or an empty string.
std::string FindMissingValue(const CLI::App& cli, int argc, const char* const* argv);

}  // namespace vurnu::app
