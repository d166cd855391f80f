// SPDX-License-Identifier: GPL-2.0-or-later
// Repeats an error report on standard error once the front-end has given the screen back: on
// the emulated screen it may have been unreadable (a stop while every colour is black) or gone
// with the window, and the player should still learn why the game ended.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>

#include "console/console_events.h"

namespace vurnu::app {

class StopReportEcho : public console::ConsoleObserver {
 public:
  void OnStopReport(std::string_view cp437) override { report_ = cp437; }
  // Writes "vurnu: stopped: <report>" when there was one, then "vurnu: <cause>" when there is
  // one (see stop_cause.h; it is new even where the report went to standard output).
  void Print(std::ostream& out, std::string_view cause) const;

 private:
  std::string report_;
};

}  // namespace vurnu::app
