// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/window/window_state.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <string>

namespace vurnu::frontend {
namespace {

TEST(WindowState, ReadsItsOwnLinesAndNothingElse) {
  const std::pair<std::string, std::optional<WindowState>> cases[] = {
      {"width = 900\nheight = 700\nfullscreen = no\n", WindowState{900, 700, false}},
      {"# comment\n\nfullscreen=yes\r\nheight=480\r\nwidth=640", WindowState{640, 480, true}},
      {"width = 900\nheight = 700\n", std::nullopt},                  // cut short
      {"width = 900\nheight = 700\nfullscreen = 1\n", std::nullopt},  // not yes or no
      {"width = 90\nheight = 700\nfullscreen = no\n", std::nullopt},  // smaller than a window
      {"width = 99999\nheight = 700\nfullscreen = no\n", std::nullopt},
      {"width = 9x0\nheight = 700\nfullscreen = no\n", std::nullopt},
      {"width = 900\nwidth = 800\nheight = 700\nfullscreen = no\n", std::nullopt},
      {"width = 900\nheight = 700\nfullscreen = no\nscale = 2\n", std::nullopt},
      {"width 900\nheight = 700\nfullscreen = no\n", std::nullopt},
      {std::string("width = 900\0\nheight = 700\nfullscreen = no\n", 40), std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [text, state] : cases) EXPECT_EQ(ParseWindowState(text), state) << text;
  const WindowState state{1234, 567, true};
  EXPECT_EQ(ParseWindowState(FormatWindowState(state)), state);
}

class WindowStateFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/vurnu-state-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    root_ = name;
    file_ = root_ / "state" / "vurnu" / kWindowStateFile;
  }
  void TearDown() override { std::filesystem::remove_all(root_); }
  std::filesystem::path root_;
  std::filesystem::path file_;
};

// The folder is made; a new state replaces the old whole, with nothing left beside it.
TEST_F(WindowStateFileTest, WrittenWholeAndReadBack) {
  EXPECT_EQ(ReadWindowState(file_), std::nullopt);
  ASSERT_EQ(WriteWindowState(file_, {900, 700, false}), "");
  ASSERT_EQ(WriteWindowState(file_, {1280, 960, true}), "");
  EXPECT_EQ(ReadWindowState(file_), (WindowState{1280, 960, true}));
  int entries = 0;
  for ([[maybe_unused]] const auto& entry :
       std::filesystem::directory_iterator(file_.parent_path())) {
    ++entries;
  }
  EXPECT_EQ(entries, 1);
}

TEST_F(WindowStateFileTest, ADamagedOrHugeFileIsNothing) {
  std::filesystem::create_directories(file_.parent_path());
  std::ofstream(file_) << "width = 900\nheight = 7";
  EXPECT_EQ(ReadWindowState(file_), std::nullopt);
  std::ofstream(file_) << "width = 900\nheight = 700\nfullscreen = no\n" << std::string(8192, '#');
  EXPECT_EQ(ReadWindowState(file_), std::nullopt);
}

TEST_F(WindowStateFileTest, AFolderThatCannotBeMadeIsTheReason) {
  std::filesystem::create_directories(root_ / "state");
  std::ofstream(root_ / "state" / "vurnu") << "a file where the folder goes";
  EXPECT_NE(WriteWindowState(file_, {900, 700, false}), "");
}

}  // namespace
}  // namespace vurnu::frontend
