// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/transcript_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace vurnu::app {
namespace {

// Checks the text a TranscriptWriter puts on its stream: printed lines, input lines and console
// text joined as they stand on the screen, turned from code page 437 into UTF-8. Lines are
// compared both while the writer is alive and after it has gone, and Finish is checked for
// reporting a failed write.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(TranscriptWriter, WritesTheRunAsUtf8LinesAsTheScreenShowsThem) {
  const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                     ("vurnu-transcript-" + std::to_string(getpid()) + ".txt");
  {
    std::ofstream file(path, std::ios::binary);
    TranscriptWriter writer(file);
    writer.OnPrintedLine("Kirjoita koodi:");
    writer.OnPrintedLine("");
    writer.OnInputLine("? abc");
    writer.OnUnfinishedInputLine("? QX6");  // cut short by a break: *Break* follows on its row
    writer.OnConsoleText("*Break*\r\nHit any key to return to system");
    // Read while the stream is still open, so the text must have reached the file by now. The CR
    // LF has become a single line feed, and the last text has no line end yet.
    EXPECT_EQ(ReadFile(path),
              "Kirjoita koodi:\n\n? abc\n? QX6*Break*\nHit any key to return to system");
    // The d is written as \x64 because a plain d after \x84 would be read as one more hex digit of
    // that escape.
    writer.OnPrintedLine("T\x84\x64\x84\x84!!!");
  }
  // Code page 437 as UTF-8, and the file ends with a whole line.
  EXPECT_EQ(ReadFile(path),
            "Kirjoita koodi:\n\n? abc\n? QX6*Break*\nHit any key to return to system"
            "T\u00e4d\u00e4\u00e4!!!\n");
  std::filesystem::remove(path);
}

TEST(TranscriptWriter, SaysWhyTheFileCouldNotBeWrittenAndWritesNothingMore) {
  // /dev/full opens normally but refuses every write for lack of space.
  std::ofstream full("/dev/full", std::ios::binary);
  ASSERT_TRUE(full);
  TranscriptWriter writer(full);
  writer.OnPrintedLine("Kirjoita koodi:");
  writer.OnPrintedLine("? ");
  EXPECT_EQ(writer.Finish(), "No space left on device");
  EXPECT_EQ(writer.Finish(), "No space left on device");

  std::ostringstream fine;
  TranscriptWriter fine_writer(fine);
  fine_writer.OnConsoleText("Hit any key to return to system");
  // Finish closes the open line with a line feed; the line printed after it is dropped.
  EXPECT_EQ(fine_writer.Finish(), "");
  fine_writer.OnPrintedLine("after the end");
  EXPECT_EQ(fine.str(), "Hit any key to return to system\n");
}

}  // namespace
}  // namespace vurnu::app
