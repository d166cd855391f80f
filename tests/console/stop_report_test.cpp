// SPDX-License-Identifier: GPL-2.0-or-later
#include "console/stop_report.h"

#include <gtest/gtest.h>

#include "console/startup_failure.h"
#include "support/case_name.h"
#include "support/fake_streams.h"

namespace vurnu::console {
namespace {

// Pins the exact text a stopped program reports, carriage returns included. A table pairs each
// stop with its expected bytes, and one parameterised test passes them through ReportFor; the name
// generator under the table derives the test names from those same texts. Further down,
// FatalErrorReport, FormatLocation and StartupFailure are called directly, the last one writing
// into fake streams that the test reads back.
struct ReportCase {
  ProgramStop stop;
  std::string_view expected;
  // googletest finds this by argument-dependent lookup when it prints a case. PrintToString
  // escapes the line breaks, so the report shows as one quoted line.
  friend void PrintTo(const ReportCase& c, std::ostream* out) {
    *out << "the report " << ::testing::PrintToString(std::string(c.expected));
  }
};

class StopReportTest : public ::testing::TestWithParam<ReportCase> {};

TEST_P(StopReportTest, IsWrittenByteForByte) {
  EXPECT_EQ(ReportFor(GetParam().stop), GetParam().expected);
}

// Errors 8 and 65535 both give Unprintable error but keep their own address. The start-up stop
// names no module or address, the break has no line ends around it, and kEnd reports nothing.
INSTANTIATE_TEST_SUITE_P(
    EveryStop, StopReportTest,
    ::testing::Values(
        ReportCase{{StopKind::kFatal, 5, {0x0112}},
                   "\r\nIllegal function call in module VURNIS   at address 1C4D:0112\r\n"},
        ReportCase{{StopKind::kFatal, 62, {0x04AF}},
                   "\r\nInput past end of file in module VURNIS   at address 1C4D:04AF\r\n"},
        ReportCase{{StopKind::kFatal, 8, {0x0310}},
                   "\r\nUnprintable error in module VURNIS   at address 1C4D:0310\r\n"},
        ReportCase{{StopKind::kFatal, 65535, {0x0000}},
                   "\r\nUnprintable error in module VURNIS   at address 1C4D:0000\r\n"},
        ReportCase{{StopKind::kInternal,
                    static_cast<std::uint16_t>(InternalError::kOutOfStackSpace),
                    {0x01F0}},
                   "\r\nOut of stack space in module VURNIS   at address 1C4D:01F0\r\n"},
        ReportCase{
            {StopKind::kStartup, static_cast<std::uint16_t>(StartupError::kOutOfMemory), {0}},
            "\r\nOut of memory\r\n"},
        ReportCase{{StopKind::kBreak, 0, {0x0140}}, "*Break*"},
        ReportCase{{StopKind::kEnd, 0, {0}}, ""}),
    [](const auto& case_info) {
      // The message alone: "Illegal function call", "*Break*".
      std::string_view message = case_info.param.expected;
      // Without the marker find gives npos and substr keeps the whole text, as for *Break*.
      message = message.substr(0, message.find(" in module"));
      while (message.starts_with('\r') || message.starts_with('\n')) message.remove_prefix(1);
      while (message.ends_with('\r') || message.ends_with('\n')) message.remove_suffix(1);
      // Two cases leave the same message, Unprintable error, and googletest needs distinct names,
      // so the index goes along.
      return vurnu::testing::CaseName(case_info.index, message);
    });

TEST(StopReportTest, EveryNumberedErrorHasItsMessage) {
  const std::pair<std::uint16_t, std::string_view> kTable[] = {
      {5, "Illegal function call"},   {6, "Overflow"},
      {7, "Out of memory"},           {13, "Type mismatch"},
      {14, "Out of string space"},    {16, "String formula too complex"},
      {24, "Device timeout"},         {25, "Device fault"},
      {27, "Out of paper"},           {53, "File not found"},
      {54, "Bad file mode"},          {57, "Device I/O error"},
      {62, "Input past end of file"}, {68, "Device unavailable"},
      {70, "Permission denied"},      {71, "Disk not ready"},
      {72, "Disk-media error"},       {75, "Path/File access error"},
      {76, "Path not found"}};
  for (const auto& [number, message] : kTable) {
    EXPECT_EQ(FatalErrorReport(number, {0x0100}),
              "\r\n" + std::string(message) + " in module VURNIS   at address 1C4D:0100\r\n");
  }
}

TEST(StopReportTest, TheLocationIsTwoGroupsOfUpperCaseHexadecimal) {
  EXPECT_EQ(FormatLocation({0xABCD}), "1C4D:ABCD");
  // Small offsets are padded with zeros to four digits: 0xF gives 000F.
  EXPECT_EQ(FormatLocation({0x000F}), "1C4D:000F");
}

TEST(StartupFailureTest, WritesTheLoaderFormToStandardOutputAndGives255) {
  vurnu::testing::FakeStreams streams;
  EXPECT_EQ(StartupFailure(streams, "R6103", "cannot write the snapshot directory"), 255);
  EXPECT_EQ(streams.output(),
            "\r\nrun-time error R6103\r\n- cannot write the snapshot directory\r\n");
}

}  // namespace
}  // namespace vurnu::console
