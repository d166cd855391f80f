// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/window/xdg_folders.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <fstream>
#include <map>
#include <string>

namespace vurnu::frontend {
namespace {

using Variables = std::map<std::string, std::string>;
using std::filesystem::path;

EnvironmentLookup Environment(const Variables& variables) {
  return [&variables](const char* name) -> const char* {
    const auto found = variables.find(name);
    return found == variables.end() ? nullptr : found->second.c_str();
  };
}

TEST(StateFolder, TheXdgVariableElseTheHomesLocalState) {
  const std::pair<Variables, std::optional<path>> cases[] = {
      {{{"XDG_STATE_HOME", "/s"}, {"HOME", "/h"}}, path("/s/vurnu")},
      {{{"XDG_STATE_HOME", "relative"}, {"HOME", "/h"}}, path("/h/.local/state/vurnu")},
      {{{"XDG_STATE_HOME", ""}, {"HOME", "/h"}}, path("/h/.local/state/vurnu")},
      {{{"HOME", "/h"}}, path("/h/.local/state/vurnu")},
      {{}, std::nullopt},
  };
  for (const auto& [variables, folder] : cases) {
    EXPECT_EQ(StateFolder(Environment(variables)), folder) << (folder ? *folder : "none");
  }
}

TEST(UserDirs, OnlyAQuotedAbsolutePathOrHomeIsTaken) {
  const std::pair<std::string, std::optional<path>> cases[] = {
      {"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", path("/h/Pictures")},
      {"# written by xdg-user-dirs-update\nXDG_MUSIC_DIR=\"$HOME/Musiikki\"\n"
       "  XDG_PICTURES_DIR=\"$HOME/Kuvat\"\r\n",
       path("/h/Kuvat")},
      {"XDG_PICTURES_DIR=\"/srv/kuvat\"", path("/srv/kuvat")},
      {"XDG_PICTURES_DIR=\"$HOME\"", path("/h")},
      {"XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\" \\$1\"", path("/h/My \"Pics\" $1")},
      {"XDG_PICTURES_DIR=\"$HOME/a\"\nXDG_PICTURES_DIR=\"$HOME/b\"", path("/h/b")},
      {"XDG_PICTURES_DIR=\"$(rm -rf ~)\"", std::nullopt},
      {"XDG_PICTURES_DIR=\"$HOME/`id`\"", std::nullopt},
      {"XDG_PICTURES_DIR=\"$HOMEX/p\"", std::nullopt},
      {"XDG_PICTURES_DIR=\"${HOME}/p\"", std::nullopt},
      {"XDG_PICTURES_DIR=\"Pictures\"", std::nullopt},
      {"XDG_PICTURES_DIR=$HOME/Pictures", std::nullopt},
      {"XDG_PICTURES_DIR=\"$HOME/x\\\"", std::nullopt},
      {"XDG_MUSIC_DIR=\"$HOME/Music\"", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [text, folder] : cases) {
    EXPECT_EQ(PicturesFolderOfUserDirs(text, "/h"), folder) << text;
  }
  EXPECT_EQ(PicturesFolderOfUserDirs("XDG_PICTURES_DIR=\"$HOME/p\"", ""), std::nullopt);
}

class ScreenshotFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/vurnu-xdg-XXXXXX";
    ASSERT_NE(::mkdtemp(name), nullptr);
    home_ = name;
    std::filesystem::create_directories(home_ / ".config");
  }
  void TearDown() override { std::filesystem::remove_all(home_); }
  void WriteUserDirs(const path& config, const std::string& text) {
    std::filesystem::create_directories(config);
    std::ofstream(config / "user-dirs.dirs") << text;
  }
  path home_;
};

TEST_F(ScreenshotFolderTest, TheVariableThenUserDirsThenPictures) {
  const std::string home = home_.string();
  EXPECT_EQ(ScreenshotFolder(Environment({{"HOME", home}})), home_ / "Pictures/vurnu");
  EXPECT_EQ(ScreenshotFolder(Environment({})), std::nullopt);

  WriteUserDirs(home_ / ".config", "XDG_PICTURES_DIR=\"$HOME/Kuvat\"\n");
  EXPECT_EQ(ScreenshotFolder(Environment({{"HOME", home}})), home_ / "Kuvat/vurnu");
  EXPECT_EQ(ScreenshotFolder(Environment({{"HOME", home}, {"XDG_PICTURES_DIR", "/p"}})),
            path("/p/vurnu"));
  EXPECT_EQ(ScreenshotFolder(Environment({{"HOME", home}, {"XDG_PICTURES_DIR", "rel"}})),
            home_ / "Kuvat/vurnu");

  // The file in $XDG_CONFIG_HOME rules over the home's own.
  const path config = home_ / "elsewhere";
  WriteUserDirs(config, "XDG_PICTURES_DIR=\"/srv/shots\"\n");
  EXPECT_EQ(ScreenshotFolder(Environment({{"HOME", home}, {"XDG_CONFIG_HOME", config.string()}})),
            path("/srv/shots/vurnu"));
  // A line that is not taken leaves the default.
  WriteUserDirs(config, "XDG_PICTURES_DIR=\"$(whoami)\"\n");
  EXPECT_EQ(ScreenshotFolder(Environment({{"HOME", home}, {"XDG_CONFIG_HOME", config.string()}})),
            home_ / "Pictures/vurnu");
}

}  // namespace
}  // namespace vurnu::frontend
