// SPDX-License-Identifier: GPL-2.0-or-later
#include "console/stop_report.h"

#include "console/error_messages.h"

namespace vurnu::console {
namespace {

// Builds the text for each kind of stop as a string and leaves the writing to the caller.
// ReportFor picks the form: fatal and internal errors pass through LocatedReport, which adds the
// call site, while start-up errors get only the message between line ends. LoaderFailureReport is
// not reached from that switch; callers hand it their texts directly.
constexpr std::string_view kCrLf = "\r\n";

void AppendHex4(std::string& out, std::uint16_t value) {
  static constexpr std::string_view kDigits = "0123456789ABCDEF";
  // The highest four bits come first and zeros are kept, so the width is always four: 0x1C4D gives
  // 1, C, 4, D, and 0x2A gives 002A.
  for (int shift = 12; shift >= 0; shift -= 4) out.push_back(kDigits[(value >> shift) & 0xF]);
}

}  // namespace

std::string FormatLocation(CallSite site) {
  std::string location;
  AppendHex4(location, kModuleCodeSegment);
  location.push_back(':');
  AppendHex4(location, site.offset);
  return location;
}

std::string LocatedReport(std::string_view message, CallSite site) {
  std::string report(kCrLf);
  report.append(message);
  report.append(" in ");
  report.append("module ");
  report.append(kModuleName);
  report.append(" at address ");
  report.append(FormatLocation(site));
  report.append(kCrLf);
  return report;
}

std::string FatalErrorReport(std::uint16_t error_number, CallSite site) {
  return LocatedReport(ErrorMessage(error_number), site);
}

std::string StartupFailureReport(std::string_view message) {
  std::string report(kCrLf);
  report.append(message);
  report.append(kCrLf);
  return report;
}

std::string LoaderFailureReport(std::string_view code, std::string_view text) {
  std::string report(kCrLf);
  report.append("run-time error ");
  report.append(code);
  report.append(kCrLf);
  report.append("- ");
  report.append(text);
  report.append(kCrLf);
  return report;
}

std::string ReportFor(const ProgramStop& stop) {
  // The kind decides how error_number is read, so the two must be set together.
  switch (stop.kind) {
    case StopKind::kFatal:
      return FatalErrorReport(stop.error_number, stop.site);
    case StopKind::kInternal:
      return LocatedReport(InternalErrorMessage(static_cast<InternalError>(stop.error_number)),
                           stop.site);
    case StopKind::kStartup:
      return StartupFailureReport(
          StartupErrorMessage(static_cast<StartupError>(stop.error_number)));
    case StopKind::kBreak:
      // Goes out bare, with no line ends or location.
      return std::string(kBreakText);
    case StopKind::kEnd:
      break;
  }
  return {};
}

}  // namespace vurnu::console
