// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/stop_report_echo.h"

#include <iostream>

#include "machine/cp437.h"

namespace vurnu::app {

void StopReportEcho::Print() const {
  if (report_.empty()) return;
  std::cerr << "vurnu: stopped: " << machine::Cp437ToUtf8(report_) << '\n';
}

}  // namespace vurnu::app
