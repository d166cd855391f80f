// SPDX-License-Identifier: GPL-2.0-or-later
// The settings file as the game reads it: where it is, what wins, and what a bad line says.
#include "app/settings_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/options.h"

namespace vurnu::app {
namespace {

namespace fs = std::filesystem;

// A folder of its own with HOME and XDG_CONFIG_HOME set as a case needs, put back afterwards.
class SettingsFile : public ::testing::Test {
 protected:
  SettingsFile() {
    root_ = fs::temp_directory_path() / ("vurnu-settings-" + std::to_string(getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
    for (const char* name : {"HOME", "XDG_CONFIG_HOME"}) {
      if (const char* value = std::getenv(name)) saved_.emplace_back(name, value);
    }
  }
  ~SettingsFile() override {
    ::unsetenv("HOME");
    ::unsetenv("XDG_CONFIG_HOME");
    for (const auto& [name, value] : saved_) ::setenv(name.c_str(), value.c_str(), 1);
    fs::remove_all(root_);
  }

  void Write(const fs::path& relative, const std::string& text) {
    fs::create_directories((root_ / relative).parent_path());
    std::ofstream(root_ / relative, std::ios::binary) << text;
  }

  static void SetOrUnset(const char* name, const std::string& value) {
    if (value.empty()) {
      ::unsetenv(name);
    } else {
      ::setenv(name, value.c_str(), 1);
    }
  }

  // Parses `arguments` (a "{root}" in one is this case's folder) with the default settings
  // file as the environment gives it.
  ParseResult Parse(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "vurnu");
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
      if (const auto at = argument.find("{root}"); at != std::string::npos) {
        argument.replace(at, 6, root_.string());
      }
      argv.push_back(argument.data());
    }
    return ParseOptions(static_cast<int>(argv.size()), argv.data(), DefaultSettingsFile());
  }

  fs::path root_;
  std::vector<std::pair<std::string, std::string>> saved_;
};

// Where the default file is, from XDG_CONFIG_HOME and HOME ("{root}" is the case's folder).
TEST_F(SettingsFile, TheDefaultFileFollowsTheEnvironment) {
  struct Case {
    const char* xdg_config_home;  // "" unset
    const char* home;             // "" unset
    std::optional<std::string> file;
  };
  const Case cases[] = {
      {"{root}/conf", "{root}/home", "{root}/conf/vurnu/vurnu.conf"},
      {"", "{root}/home", "{root}/home/.config/vurnu/vurnu.conf"},
      {"relative/conf", "{root}/home", "{root}/home/.config/vurnu/vurnu.conf"},
      {"", "", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto rooted = [&](std::string text) {
      if (const auto at = text.find("{root}"); at != std::string::npos) {
        text.replace(at, 6, root_.string());
      }
      return text;
    };
    SetOrUnset("XDG_CONFIG_HOME", rooted(c.xdg_config_home));
    SetOrUnset("HOME", rooted(c.home));
    const std::optional<fs::path> file = DefaultSettingsFile();
    if (c.file) {
      EXPECT_EQ(file, fs::path(rooted(*c.file))) << c.xdg_config_home << " " << c.home;
    } else {
      EXPECT_FALSE(file) << c.xdg_config_home << " " << c.home;
    }
  }
}

// Which value wins: the command line over --config's file over the default file over the
// built-in default, and --config's file instead of the default one.
TEST_F(SettingsFile, TheCommandLineWinsOverTheFiles) {
  struct Case {
    const char* description;
    bool xdg_config_home_set;  // else only HOME, with its ~/.config
    const char* default_file;  // nullptr: there is none
    const char* other_file;    // {root}/other.conf; nullptr: there is none
    std::vector<std::string> arguments;
    game::Language language;
    int scale;
    bool fullscreen;
  };
  using game::Language;
  const Case cases[] = {
      {"nothing anywhere", true, nullptr, nullptr, {}, Language::kFinnish, 0, false},
      {"the default file",
       true,
       "language = en\nscale = 2\n",
       nullptr,
       {},
       Language::kEnglish,
       2,
       false},
      {"the default file under HOME",
       false,
       "language = en\n",
       nullptr,
       {},
       Language::kEnglish,
       0,
       false},
      {"the command line over the default file",
       true,
       "language = en\nscale = 2\n",
       nullptr,
       {"--language=fi"},
       Language::kFinnish,
       2,
       false},
      {"--config instead of the default file",
       true,
       "language = en\nscale = 2\n",
       "scale = 3\n",
       {"--config={root}/other.conf"},
       Language::kFinnish,
       3,
       false},
      {"the command line over --config's file",
       true,
       nullptr,
       "scale = 3\nfullscreen = true\n",
       {"--scale=4", "--config={root}/other.conf"},
       Language::kFinnish,
       4,
       true},
      {"a flag of the file turned off on the command line",
       true,
       "fullscreen = yes\n",
       nullptr,
       {"--fullscreen=false"},
       Language::kFinnish,
       0,
       false},
      {"comments, blank lines, quotes and spaces",
       true,
       "\xEF\xBB\xBF# mine\n\n; also mine\r\n  language=\"en\"  \r\nscale\t=\t'2'\n",
       nullptr,
       {},
       Language::kEnglish,
       2,
       false},
  };
  for (const Case& c : cases) {
    fs::remove_all(root_);
    ::unsetenv("XDG_CONFIG_HOME");
    ::setenv("HOME", (root_ / "home").c_str(), 1);
    const fs::path config_home =
        c.xdg_config_home_set ? root_ / "config" : root_ / "home" / ".config";
    if (c.xdg_config_home_set) ::setenv("XDG_CONFIG_HOME", config_home.c_str(), 1);
    fs::create_directories(root_);
    if (c.default_file)
      Write(fs::relative(config_home / "vurnu/vurnu.conf", root_), c.default_file);
    if (c.other_file) Write("other.conf", c.other_file);
    const ParseResult result = Parse(c.arguments);
    ASSERT_TRUE(result.options) << c.description;
    EXPECT_EQ(result.options->language, c.language) << c.description;
    EXPECT_EQ(result.options->scale, c.scale) << c.description;
    EXPECT_EQ(result.options->fullscreen, c.fullscreen) << c.description;
  }
}

// A fault in the file stops the run before it starts (exit code 2) with the file and the line;
// a file --config names must be there; help and version answer whatever the file holds.
TEST_F(SettingsFile, AFaultNamesTheFileAndTheLine) {
  struct Case {
    const char* text;
    const char* reason;  // after "vurnu: FILE:"
  };
  const Case cases[] = {
      {"language = en\nfullscreen\n", "2: not a line of the form name = value: fullscreen"},
      {"[window]\n", "1: not a line of the form name = value: [window]"},
      {"colour = red\n", "1: colour = red: no such setting"},
      {"Scale = 2\n", "1: not a setting's name: Scale"},
      {"# a comment\nscale = 99\n", "2: scale = 99: Value 99 not in range 1 to 16"},
      {"scale = \n", "1: scale = : needs a value"},
      {"scale = 2\n\nscale = 3\n", "3: scale is set already, on line 1"},
      {"clock = slow\n", "1: clock = slow: slow not in {real,virtual}"},
      {"config = other.conf\n", "1: config is no setting (only the command line has it)"},
      {"help = true\n", "1: help is no setting (only the command line has it)"},
  };
  ::setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
  const fs::path file = root_ / "config/vurnu/vurnu.conf";
  for (const Case& c : cases) {
    Write("config/vurnu/vurnu.conf", c.text);
    ::testing::internal::CaptureStderr();
    const ParseResult result = Parse({});
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(result.options) << c.text;
    EXPECT_EQ(result.exit_code, 2) << c.text;
    EXPECT_EQ(said, "vurnu: " + file.string() + ":" + c.reason + "\n");
    for (const char* flag : {"--help", "--version"}) {
      ::testing::internal::CaptureStdout();
      const ParseResult answered = Parse({flag});
      ::testing::internal::GetCapturedStdout();
      EXPECT_EQ(answered.exit_code, 0) << flag << " with " << c.text;
    }
  }
  ::testing::internal::CaptureStderr();
  const ParseResult missing = Parse({"--config={root}/no-such.conf"});
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "vurnu: cannot read the settings file " + (root_ / "no-such.conf").string() + "\n");
  EXPECT_EQ(missing.exit_code, 2);
}

}  // namespace
}  // namespace vurnu::app
