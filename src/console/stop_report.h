// SPDX-License-Identifier: GPL-2.0-or-later
// The texts the stop path writes, byte for byte (code page 437, CR LF line ends).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "console/program_stop.h"

namespace vurnu::console {

// The program's one code module, padded to eight characters.
inline constexpr std::string_view kModuleName = "VURNIS  ";
// The module's code segment in every report location; stable from build to build.
inline constexpr std::uint16_t kModuleCodeSegment = 0x1C4D;

inline constexpr std::string_view kHitAnyKeyPrompt = "Hit any key to return to system";
inline constexpr std::string_view kBreakText = "*Break*";

// "SSSS:OOOO": the module's code segment and the call site's offset, upper-case hexadecimal.
std::string FormatLocation(CallSite site);

// CR LF, the message, " in module VURNIS   at address " and the location, CR LF.
std::string LocatedReport(std::string_view message, CallSite site);
// The report of a numbered error ("Unprintable error" for a number without a message).
std::string FatalErrorReport(std::uint16_t error_number, CallSite site);
// CR LF, the message, CR LF: the start-up and memory failures have no location.
std::string StartupFailureReport(std::string_view message);
// CR LF, "run-time error ", the code, CR LF, "- ", the text, CR LF.
std::string LoaderFailureReport(std::string_view code, std::string_view text);

// The report a stop writes before the closing steps; empty for the orderly end.
std::string ReportFor(const ProgramStop& stop);

}  // namespace vurnu::console
