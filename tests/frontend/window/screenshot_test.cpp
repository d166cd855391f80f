// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/window/screenshot.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <fstream>

#include "machine/video_state.h"

namespace vurnu::frontend {
namespace {

using std::filesystem::path;

class ScreenshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/vurnu-shot-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    folder_ = path(name) / "Pictures" / "vurnu";
    ::setenv("TZ", "UTC", 1);
    ::tzset();
    CopyIndexedScreen(machine::VideoState{}, screen_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_.parent_path().parent_path()); }

  path folder_;
  IndexedScreen screen_;
  // 2027-01-02 00:48:07 UTC.
  const std::chrono::system_clock::time_point taken_ =
      std::chrono::system_clock::from_time_t(1798850887);
};

// Two shots in one second are two files, and nothing that stands at a name is written through.
TEST_F(ScreenshotTest, EachShotIsANewFileNamedByTheTime) {
  const path first = folder_ / "vurnu-2027-01-02-00-48-07.png";
  const ScreenshotResult one = WriteScreenshot(screen_, folder_, taken_);
  ASSERT_EQ(one.error, "");
  EXPECT_EQ(one.path, first);
  EXPECT_TRUE(std::filesystem::is_regular_file(first));

  std::filesystem::create_symlink(folder_ / "nowhere", folder_ / "vurnu-2027-01-02-00-48-07-2.png");
  const ScreenshotResult two = WriteScreenshot(screen_, folder_, taken_);
  ASSERT_EQ(two.error, "");
  EXPECT_EQ(two.path, folder_ / "vurnu-2027-01-02-00-48-07-3.png");
  EXPECT_FALSE(std::filesystem::exists(folder_ / "nowhere"));
}

TEST_F(ScreenshotTest, AFolderThatCannotBeMadeIsTheReason) {
  std::filesystem::create_directories(folder_.parent_path());
  std::ofstream(folder_) << "a file, not a folder";
  const ScreenshotResult result = WriteScreenshot(screen_, folder_, taken_);
  EXPECT_NE(result.error, "");
  EXPECT_TRUE(result.path.empty());
}

}  // namespace
}  // namespace vurnu::frontend
