// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vurnu::app {
namespace {

ParseResult Parse(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), "vurnu");
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  return ParseOptions(static_cast<int>(argv.size()), argv.data(), std::nullopt);
}

TEST(Options, DefaultsChangeNothing) {
  const ParseResult result = Parse({});
  // ASSERT, not EXPECT: the lines below dereference options, which is empty when the parse is
  // refused.
  ASSERT_TRUE(result.options);
  EXPECT_EQ(result.options->video, VideoChoice::kDefault);
  EXPECT_EQ(result.options->clock, ClockChoice::kDefault);
  EXPECT_EQ(result.options->audio, "device");
  EXPECT_FALSE(result.options->keys_file);
  EXPECT_EQ(result.options->language, game::Language::kFinnish);
}

TEST(Options, LanguageIsFinnishOrEnglish) {
  EXPECT_EQ(Parse({"--language=en"}).options->language, game::Language::kEnglish);
  EXPECT_EQ(Parse({"--language=fi"}).options->language, game::Language::kFinnish);
  // An unknown language, a known one in the wrong case and an empty value are all refused; none
  // falls back to the Finnish default.
  for (const char* bad : {"--language=sv", "--language=EN", "--language="}) {
    const ParseResult result = Parse({bad});
    EXPECT_FALSE(result.options) << bad;
    EXPECT_EQ(result.exit_code, 2) << bad;
  }
}

TEST(Options, ValuesAreRead) {
  const ParseResult result = Parse({"--video=none", "--clock=virtual", "--audio=wav:out.wav",
                                    "--scale=2", "--fullscreen", "--transcript=t.txt"});
  ASSERT_TRUE(result.options);
  EXPECT_EQ(result.options->video, VideoChoice::kNone);
  EXPECT_EQ(result.options->clock, ClockChoice::kVirtual);
  EXPECT_EQ(result.options->audio, "wav:out.wav");
  EXPECT_EQ(result.options->scale, 2);
  EXPECT_TRUE(result.options->fullscreen);
  EXPECT_EQ(result.options->transcript_file, std::filesystem::path("t.txt"));
}

TEST(Options, TextVideoAndScalingAreRead) {
  EXPECT_EQ(Parse({"--video=text"}).options->video, VideoChoice::kText);
  EXPECT_EQ(Parse({}).options->scaling, ScalingChoice::kSharp);
  EXPECT_EQ(Parse({"--scaling=integer"}).options->scaling, ScalingChoice::kInteger);
  EXPECT_EQ(Parse({"--scaling=sharp"}).options->scaling, ScalingChoice::kSharp);
}

TEST(Options, BadOptionsExitWithTwo) {
  const std::vector<std::vector<std::string>> bad = {
      {"--video=bogus"}, {"--audio=loud"},         {"--audio=wav:"},     {"--clock=slow"},
      {"--scale=0"},     {"--keys=/no/such/file"}, {"--no-such-option"}, {"--scaling=smooth"}};
  for (const auto& arguments : bad) {
    const ParseResult result = Parse(arguments);
    EXPECT_FALSE(result.options) << arguments[0];
    EXPECT_EQ(result.exit_code, 2) << arguments[0];
  }
}

// An option given no value is refused by name; it never takes the next argument as its value.
TEST(Options, AnEmptyValueIsAnErrorAndTakesNothingElse) {
  struct Case {
    std::vector<std::string> arguments;
    const char* reason;
  };
  // Three ways to leave a value out, each with its own wording: nothing after the =, no argument
  // or another option where the value should stand, and an empty argument of its own.
  const Case cases[] = {
      {{"--transcript=", "--video=none"}, "vurnu: --transcript needs a value (none after the =)"},
      {{"--video=", "--audio=none"}, "vurnu: --video needs a value (none after the =)"},
      {{"--keys=", "--video=none"}, "vurnu: --keys needs a value (none after the =)"},
      {{"--scale="}, "vurnu: --scale needs a value (none after the =)"},
      {{"--transcript", "--video=none"}, "vurnu: --transcript needs a value"},
      {{"--video=none", "--speaker-log"}, "vurnu: --speaker-log needs a value"},
      {{"--transcript", "", "--video=none"}, "vurnu: --transcript needs a value (an empty one)"},
      {{"--data-dir", ""}, "vurnu: --data-dir needs a value (an empty one)"},
  };
  for (const Case& c : cases) {
    ::testing::internal::CaptureStderr();
    const ParseResult result = Parse(c.arguments);
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(result.options) << c.reason;
    EXPECT_EQ(result.exit_code, 2) << c.reason;
    // Only the first line is compared, so more text may follow it. Without a line break find gives
    // npos, and substr then takes the whole text.
    EXPECT_EQ(said.substr(0, said.find('\n')), c.reason);
  }
  // A value of its own after the option, "-" among them, is still taken.
  const ParseResult separate = Parse({"--transcript", "-", "--snapshot-dir", "shots"});
  // "-" starts like an option but counts as a value, whereas "--video=none" in the same place was
  // refused above.
  ASSERT_TRUE(separate.options);
  EXPECT_EQ(separate.options->transcript_file, std::filesystem::path("-"));
  EXPECT_EQ(separate.options->snapshot_dir, std::filesystem::path("shots"));
}

TEST(Options, HelpAndVersionExitWithZero) {
  for (const char* flag : {"--help", "--version"}) {
    const ParseResult result = Parse({flag});
    EXPECT_FALSE(result.options) << flag;
    EXPECT_EQ(result.exit_code, 0) << flag;
  }
}

}  // namespace
}  // namespace vurnu::app
