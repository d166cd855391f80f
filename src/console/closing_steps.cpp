// SPDX-License-Identifier: GPL-2.0-or-later
#include "console/closing_steps.h"

#include <chrono>

#include "console/console_output.h"
#include "console/stop_report.h"

namespace vurnu::console {
namespace {

// Nothing in the closing steps may start another stop: a hook that ends the run early (an end
// request while the bell waits for music) only cuts its own step short.
template <typename Step>
void RunStep(Step&& step) {
  try {
    step();
  } catch (const ProgramStop&) {
  }
}

// Only the stops with a report wait; the start-up failures have none. An error stop's number is
// the end marker the wait keys on, so error 0 is reported without a wait.
bool WaitsForKey(const ProgramStop& stop) {
  switch (stop.kind) {
    case StopKind::kFatal:
      return stop.error_number != 0;
    case StopKind::kInternal:
    case StopKind::kBreak:
      return true;
    case StopKind::kEnd:
    case StopKind::kStartup:
      break;
  }
  return false;
}

void WaitForAnyKey(machine::Machine& machine, const ConsoleEvents& events, ConsoleOutput& console) {
  console.Write("\r\n");
  console.Write(kHitAnyKeyPrompt);
  if (machine.Pause(std::chrono::milliseconds(kClosingPauseMs)) ==
      machine::WaitOutcome::kEndRequested) {
    return;
  }
  // Keys typed before or during the pause do not count.
  machine.FlushKeys();
  BeginInputWait(events);
  // Any key ends the wait, Ctrl-Break's (0, 0) included; so does an end request.
  if (machine.WaitForKey() == machine::WaitOutcome::kReady) machine.TakeKey();
  console.Write("\r\n");
}

void RestoreStartupTextMode(ClosingContext& context) {
  if (!context.display.taken_over() || context.display.mode() == machine::DisplayMode::kText) {
    return;
  }
  context.machine.screen().Update(
      [](machine::VideoState& video) { video.SetMode(machine::DisplayMode::kText); });
  context.display.set_cursor({1, 1});
}

}  // namespace

int RunClosingSteps(const ProgramStop& stop, ClosingContext& context) {
  machine::Machine& machine = context.machine;
  ConsoleOutput console(machine.streams(), context.display, context.bell);

  if (stop.kind == StopKind::kBreak) machine.FlushKeys();
  const std::string report = ReportFor(stop);
  RunStep([&] { console.Write(report); });
  if (stop.kind == StopKind::kFatal || stop.kind == StopKind::kInternal) {
    std::string text;
    for (char c : report) {
      if (c != '\r' && c != '\n') text.push_back(c);
    }
    context.display.events().Notify([&](ConsoleObserver& o) { o.OnStopReport(text); });
  }

  // Open files are closed by the unwinding that brought the stop here.
  if (context.stop_music) RunStep(context.stop_music);

  const bool console_streams =
      !machine.streams().input_redirected() && !machine.streams().output_redirected();
  if (WaitsForKey(stop) && console_streams) {
    RunStep([&] { WaitForAnyKey(machine, context.display.events(), console); });
  }

  RestoreStartupTextMode(context);
  return 0;
}

}  // namespace vurnu::console
