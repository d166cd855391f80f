// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/stop_report_echo.h"

#include <ostream>

#include "machine/cp437.h"

namespace vurnu::app {

void StopReportEcho::OnStopReport(std::string_view cp437) {
  report_ = cp437;
  if (when_ == EchoTime::kAtTheStop) Say(report_);
}

void StopReportEcho::Print() {
  Say(report_);
}

void StopReportEcho::Say(std::string_view report) {
  if (said_) return;
  said_ = true;
  if (repeat_report_ && !report.empty()) {
    out_ << "vurnu: stopped: " << machine::Cp437ToUtf8(report) << '\n';
  }
  const std::string cause = cause_ ? cause_() : std::string();
  if (!cause.empty()) out_ << "vurnu: " << cause << '\n';
  out_ << std::flush;
}

}  // namespace vurnu::app
