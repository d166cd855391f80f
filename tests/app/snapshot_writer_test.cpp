// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/snapshot_writer.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "machine/machine.h"
#include "machine/standard_streams.h"

namespace vurnu::app {
namespace {

namespace fs = std::filesystem;

// Checks that SnapshotWriter leaves alone a file outside its directory when a symbolic link inside
// leads to it. The fixture makes the directory and the outside file, each test plants a link under
// a name the writer might use, and ReadFile then shows whether the outside text survived.
std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// A snapshot directory, and a file outside it that something planted inside may lead to.
class PlantedName : public ::testing::Test {
 protected:
  PlantedName() {
    fs::create_directories(shots_);
    std::ofstream(victim_) << "keep me";
  }
  ~PlantedName() override { fs::remove_all(root_); }

  // The process id keeps test processes that run at the same time out of each other's directories.
  const fs::path root_ = fs::temp_directory_path() / ("vurnu-shots-" + std::to_string(getpid()));
  const fs::path shots_ = root_ / "shots";
  const fs::path victim_ = root_ / "victim";
};

TEST_F(PlantedName, PreparingTheDirectoryWritesNoFile) {
  fs::create_symlink(victim_, shots_ / ".vurnu-write-test");
  EXPECT_EQ(SnapshotWriter::Prepare(shots_), "");
  EXPECT_EQ(ReadFile(victim_), "keep me");
  EXPECT_EQ(std::distance(fs::directory_iterator(shots_), fs::directory_iterator()), 1);
}

// Whatever stands at a snapshot's name is replaced by the new file, never opened: a FIFO would
// hold the game for ever, a link would let the snapshot overwrite the file it leads to.
TEST_F(PlantedName, ASnapshotReplacesWhateverStandsAtItsNameWithoutOpeningIt) {
  const fs::path name = shots_ / "0001.png";
  for (const std::string planted : {"symbolic link", "hard link", "FIFO"}) {
    SCOPED_TRACE(planted);
    fs::remove(name);
    if (planted == "symbolic link") fs::create_symlink(victim_, name);
    if (planted == "hard link") fs::create_hard_link(victim_, name);
    if (planted == "FIFO") {
      ASSERT_EQ(::mkfifo(name.c_str(), 0600), 0);
    }
    machine::NullStreams streams;
    machine::Machine machine(machine::ClockKind::kVirtual, streams);
    SnapshotWriter writer(machine.screen(), shots_);
    ::testing::internal::CaptureStderr();
    writer.OnInputWaitBegins();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");

    EXPECT_EQ(writer.failures(), 0);
    EXPECT_EQ(ReadFile(victim_), "keep me");
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(name)));
    EXPECT_EQ(ReadFile(name).substr(1, 3), "PNG");
    // Nothing else is left in the directory: the file was written under another name first.
    EXPECT_EQ(std::distance(fs::directory_iterator(shots_), fs::directory_iterator()), 1);
  }
}

TEST_F(PlantedName, ASnapshotThatCannotBeWrittenIsSaidAndCounted) {
  fs::create_directory(shots_ / "0001.png");
  machine::NullStreams streams;
  machine::Machine machine(machine::ClockKind::kVirtual, streams);
  SnapshotWriter writer(machine.screen(), shots_);
  ::testing::internal::CaptureStderr();
  writer.OnInputWaitBegins();
  writer.OnInputWaitBegins();
  const std::string warnings = ::testing::internal::GetCapturedStderr();

  EXPECT_EQ(writer.failures(), 1);
  EXPECT_EQ(warnings, "vurnu: cannot write the snapshot " + (shots_ / "0001.png").string() +
                          ": Is a directory\n");
  // The next one is written as usual, and no half-made file is left.
  EXPECT_EQ(ReadFile(shots_ / "0002.png").substr(1, 3), "PNG");
  EXPECT_EQ(std::distance(fs::directory_iterator(shots_), fs::directory_iterator()), 2);
}

}  // namespace
}  // namespace vurnu::app
