// SPDX-License-Identifier: GPL-2.0-or-later
#include "picture/data_files.h"

#include <gtest/gtest.h>

#include <fstream>

#include "test_files.h"

namespace vurnu::picture {
namespace {

using testing::TemporaryDirectory;

// The name asked for matches neither file exactly, and the lower-case one is still preferred. The
// two files exist side by side only where the file system tells case apart.
TEST(DataFiles, TheLowerCaseNameComesFirst) {
  TemporaryDirectory directory;
  directory.Write("VURNU.PAL", "1");
  const auto lower = directory.Write("vurnu.pal", "2");
  EXPECT_EQ(DataFiles({directory.path()}).Find("VURNU.pal"), lower);
}

TEST(DataFiles, AnyCaseMatchesWhenTheLowerCaseNameIsMissing) {
  TemporaryDirectory directory;
  const auto upper = directory.Write("VURNU.KUV", "1");
  directory.Write("VURNU.KUVX", "1");
  // The same file: where names ignore case (Windows), the lower-case name opens it too.
  EXPECT_TRUE(std::filesystem::equivalent(DataFiles({directory.path()}).Find("vurnu.kuv"), upper));
}

TEST(DataFiles, TheFirstDirectoryThatHoldsTheFileWins) {
  TemporaryDirectory first;
  TemporaryDirectory second;
  TemporaryDirectory third;
  const auto in_second = second.Write("Vurnu.Pal", "1");
  third.Write("vurnu.pal", "1");
  EXPECT_TRUE(std::filesystem::equivalent(
      DataFiles({first.path(), second.path(), third.path()}).Find("vurnu.pal"), in_second));
}

// The result is a path where nothing exists, with the name in lower case, so a caller still has a
// file name to report.
TEST(DataFiles, AFileNoDirectoryHoldsIsLookedForInTheFirst) {
  TemporaryDirectory first;
  TemporaryDirectory second;
  std::filesystem::create_directory(second.path() / "vurnu.pal");  // a directory is no file
  EXPECT_EQ(DataFiles({first.path(), second.path()}).Find("VURNU.PAL"), first.path() / "vurnu.pal");
}

// The given directory is listed alone, whether or not it exists on the machine that runs the test.
TEST(DataFiles, TheCommandLineDataDirectoryTurnsTheFallbackOff) {
  EXPECT_EQ(DataFiles::ForCommandLine(std::filesystem::path("/data")).directories(),
            (std::vector<std::filesystem::path>{"/data"}));
}

TEST(DataFiles, WithoutADataDirectoryThePairComesFromOnePlace) {
  TemporaryDirectory current;
  const std::filesystem::path previous = std::filesystem::current_path();
  // ForCommandLine looks in the current directory, which belongs to the whole process. The checks
  // from here on are expectations, so that a failed one still reaches the line that changes back.
  std::filesystem::current_path(current.path());
  // Neither file here: the installed game's data directory, if the game is installed.
  const bool installed = std::filesystem::is_directory(InstalledDataDirectory());
  // The expected list depends on the machine: the installed directory if there is one, otherwise
  // the current directory.
  EXPECT_EQ(DataFiles::ForCommandLine(std::nullopt).directories(),
            (std::vector<std::filesystem::path>{installed ? InstalledDataDirectory() : "."}));
  // One of them here (in any case): this directory alone, so the other is reported missing.
  std::ofstream(current.path() / "VURNU.KUV") << "x";
  // One file of the pair is enough to choose this directory, even where the game is installed, so
  // files from two places are not mixed.
  EXPECT_EQ(DataFiles::ForCommandLine(std::nullopt).directories(),
            (std::vector<std::filesystem::path>{"."}));
  // Later tests in this process would otherwise start in the temporary directory.
  std::filesystem::current_path(previous);
}

}  // namespace
}  // namespace vurnu::picture
