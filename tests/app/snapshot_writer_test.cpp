// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/snapshot_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "machine/machine.h"
#include "machine/standard_streams.h"

namespace vurnu::app {
namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// A snapshot directory with a file outside it that a symbolic link inside points at.
class PlantedLink : public ::testing::Test {
 protected:
  PlantedLink() {
    fs::create_directories(shots_);
    std::ofstream(victim_) << "keep me";
  }
  ~PlantedLink() override { fs::remove_all(root_); }

  const fs::path root_ = fs::temp_directory_path() / ("vurnu-shots-" + std::to_string(getpid()));
  const fs::path shots_ = root_ / "shots";
  const fs::path victim_ = root_ / "victim";
};

TEST_F(PlantedLink, PreparingTheDirectoryWritesNoFile) {
  fs::create_symlink(victim_, shots_ / ".vurnu-write-test");
  EXPECT_EQ(SnapshotWriter::Prepare(shots_), "");
  EXPECT_EQ(ReadFile(victim_), "keep me");
  EXPECT_EQ(std::distance(fs::directory_iterator(shots_), fs::directory_iterator()), 1);
}

TEST_F(PlantedLink, ASnapshotIsNotWrittenThroughALinkAtItsName) {
  fs::create_symlink(victim_, shots_ / "0001.png");
  machine::NullStreams streams;
  machine::Machine machine(machine::ClockKind::kVirtual, streams);
  SnapshotWriter writer(machine.screen(), shots_);
  ::testing::internal::CaptureStderr();
  writer.OnInputWaitBegins();
  writer.OnInputWaitBegins();
  const std::string warnings = ::testing::internal::GetCapturedStderr();

  EXPECT_EQ(ReadFile(victim_), "keep me");
  EXPECT_TRUE(fs::is_symlink(shots_ / "0001.png"));
  EXPECT_NE(warnings.find("0001.png: a symbolic link stands there; not followed"),
            std::string::npos)
      << warnings;
  // The next one is written as usual.
  EXPECT_EQ(ReadFile(shots_ / "0002.png").substr(1, 3), "PNG");
}

}  // namespace
}  // namespace vurnu::app
