// SPDX-License-Identifier: GPL-2.0-or-later
#include "console/startup_failure.h"

#include "console/stop_report.h"

namespace vurnu::console {

int StartupFailure(machine::StandardStreams& streams, std::string_view code,
                   std::string_view text) {
  // Nothing has been taken over yet (screen, sound, keyboard): there is nothing to put back.
  streams.WriteOutput(LoaderFailureReport(code, text));
  return kStartupFailureExitCode;
}

}  // namespace vurnu::console
