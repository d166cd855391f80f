// SPDX-License-Identifier: GPL-2.0-or-later
// Repeats an error report on standard error, with its cause in the player's terms (see
// stop_cause.h): on the emulated screen it may be unreadable (a stop while every colour is
// black) or gone with the window, and the player should learn why the game stopped while it
// still waits for a key, the screen left as it is.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>

#include "console/console_events.h"

namespace vurnu::app {

// When the echo is said: at the stop itself, or only once the front-end has given the screen
// back (a terminal front-end whose screen is the very terminal standard error writes to).
enum class EchoTime { kAtTheStop, kAfterTheScreen };

class StopReportEcho : public console::ConsoleObserver {
 public:
  // `repeat_report`: the report went to the screen only (not to redirected standard output),
  // so it is repeated; the cause is new either way. `cause` is asked at the stop.
  StopReportEcho(std::ostream& out, EchoTime when, bool repeat_report,
                 std::function<std::string()> cause)
      : out_(out), when_(when), repeat_report_(repeat_report), cause_(std::move(cause)) {}

  void OnStopReport(std::string_view cp437) override;
  // Says what the stop left to say, once: "vurnu: stopped: <report>" when the report is
  // repeated, then "vurnu: <cause>" when there is one. Call it once the run is over.
  void Print();

 private:
  void Say(std::string_view report);

  std::ostream& out_;
  const EchoTime when_;
  const bool repeat_report_;
  std::function<std::string()> cause_;
  std::string report_;
  bool said_ = false;
};

}  // namespace vurnu::app
