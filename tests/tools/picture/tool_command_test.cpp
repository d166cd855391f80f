// SPDX-License-Identifier: GPL-2.0-or-later
// The command line of the built tool: exit codes and one-line errors.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "picture_pair.h"
#include "test_pictures.h"

namespace vurnu::picture_tool {
namespace {

using testing::ReadWholeFile;
using testing::ScratchDirectory;

// Runs the built program through the shell and checks what a caller sees: the exit code, the text
// on standard error and the files left behind. RunTool puts together a command line from words
// quoted by Arguments, sends standard error to a file in the scratch directory and returns its
// content with the exit code. Import and export are run in turn on one picture, then a failing
// export and faulty command lines.
struct RunResult {
  int exit_code;
  std::string standard_error;
};

// Each word in single quotes, joined by spaces. Built by appending: GCC 12 warns falsely on
// chains of string additions.
std::string Arguments(std::initializer_list<std::string> words) {
  std::string line;
  for (const std::string& word : words) {
    if (!line.empty()) line += ' ';
    // Quotes keep a path with spaces together; a word must not hold a single quote itself, as that
    // would end the quoting.
    line += '\'';
    line += word;
    line += '\'';
  }
  return line;
}

RunResult RunTool(const ScratchDirectory& directory, const std::string& arguments) {
  const std::filesystem::path errors = directory / "stderr.txt";
  std::string command = Arguments({VURNU_PICTURE_TOOL});
  command += ' ';
  command += arguments;
  command += " >/dev/null 2>";
  command += Arguments({errors.string()});
  const int status = std::system(command.c_str());
  // std::system returns a wait status, not the exit code: WEXITSTATUS takes the code out, and -1
  // stands for a command that did not exit normally.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadWholeFile(errors)};
}

TEST(ToolCommandTest, ImportAndExportSucceedWithExitCodeZero) {
  ScratchDirectory directory;
  WriteIndexedPngFile(directory / "in.png", kScreenWidthPx, kScreenHeightPx,
                      testing::MixedIndices(), testing::MixedPalette());
  EXPECT_EQ(RunTool(directory, Arguments({"import", (directory / "in.png").string(),
                                          (directory / "pair").string()}))
                .exit_code,
            0);
  EXPECT_EQ(ReadWholeFile(directory / "pair.kuv").size(), 64007u);
  EXPECT_EQ(RunTool(directory, Arguments({"export", (directory / "pair").string(),
                                          (directory / "out.png").string()}))
                .exit_code,
            0);
  EXPECT_EQ(ReadPngFile(directory / "out.png").indices, testing::MixedIndices());
}

TEST(ToolCommandTest, AFailureIsOneLineWithExitCodeOne) {
  ScratchDirectory directory;
  // Neither file of the pair exists; the palette is read first, so the error names it.
  const RunResult result =
      RunTool(directory,
              Arguments({"export", (directory / "none").string(), (directory / "o.png").string()}));
  EXPECT_EQ(result.exit_code, 1);
  EXPECT_EQ(result.standard_error, "vurnu-picture: " + (directory / "none.pal").string() +
                                       ": error 53 (File not found)\n");
}

TEST(ToolCommandTest, AUsageErrorExitsWithTwo) {
  ScratchDirectory directory;
  // No subcommand, a missing argument and an unknown subcommand all fail in parsing, which main
  // answers with 2.
  EXPECT_EQ(RunTool(directory, "").exit_code, 2);
  EXPECT_EQ(RunTool(directory, Arguments({"import", "only-one-argument.png"})).exit_code, 2);
  EXPECT_EQ(RunTool(directory, Arguments({"paint", "a", "b"})).exit_code, 2);
}

}  // namespace
}  // namespace vurnu::picture_tool
