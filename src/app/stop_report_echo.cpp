// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/stop_report_echo.h"

#include <ostream>

#include "machine/cp437.h"

namespace vurnu::app {

// Prints the saved report, converted to UTF-8, and then the cause, each on its own line unless
// empty.
void StopReportEcho::Print(std::ostream& out, std::string_view cause) const {
  if (!report_.empty()) out << "vurnu: stopped: " << machine::Cp437ToUtf8(report_) << '\n';
  if (!cause.empty()) out << "vurnu: " << cause << '\n';
}

}  // namespace vurnu::app
