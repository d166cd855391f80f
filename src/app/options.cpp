// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/options.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <map>

#include "app/missing_value.h"
#include "app/utf8_path.h"

namespace vurnu::app {

namespace {

constexpr const char* kUsage =
    "usage: vurnu [--video=window|terminal|none] [--audio=device|none|wav:FILE]\n"
    "             [--clock=real|virtual] [--keys=FILE] [--data-dir=DIR] [--snapshot-dir=DIR]\n"
    "             [--transcript=FILE] [--speaker-log=FILE] [--scale=N] [--fullscreen]\n"
    "             [--speaker-filter] [--language=fi|en] [--help] [--version]\n";

#ifdef _WIN32
// CLI11's own checks would make their paths from the ANSI code page; the arguments are UTF-8.
CLI::Validator ExistingFileCheck() {
  return CLI::Validator(
      [](std::string& value) -> std::string {
        std::error_code error;
        const auto status = std::filesystem::status(PathFromUtf8(value), error);
        if (!std::filesystem::exists(status)) return "File does not exist: " + value;
        if (std::filesystem::is_directory(status)) return "File is actually a directory: " + value;
        return {};
      },
      "");
}
CLI::Validator ExistingDirectoryCheck() {
  return CLI::Validator(
      [](std::string& value) -> std::string {
        std::error_code error;
        const auto status = std::filesystem::status(PathFromUtf8(value), error);
        if (!std::filesystem::exists(status)) return "Directory does not exist: " + value;
        if (!std::filesystem::is_directory(status)) {
          return "Directory is actually a file: " + value;
        }
        return {};
      },
      "");
}
#else
CLI::Validator ExistingFileCheck() {
  return CLI::Validator(CLI::ExistingFile).description("");
}
CLI::Validator ExistingDirectoryCheck() {
  return CLI::Validator(CLI::ExistingDirectory).description("");
}
#endif

// The path an option was given, made from its UTF-8 text.
void TakePath(const CLI::Option* option, std::optional<std::filesystem::path>& path) {
  if (option->count() > 0) path = PathFromUtf8(option->results().back());
}

}  // namespace

ParseResult ParseOptions(int argc, char** argv) {
  CLI::App cli{"vurnu: Vurnujen talo, the haunted-house adventure", "vurnu"};
  cli.set_version_flag("--version", std::string("vurnu ") + VURNU_VERSION);
  Options options;
  const std::map<std::string, VideoChoice> videos{{"window", VideoChoice::kWindow},
                                                  {"terminal", VideoChoice::kTerminal},
                                                  {"none", VideoChoice::kNone}};
  const std::map<std::string, ClockChoice> clocks{{"real", ClockChoice::kReal},
                                                  {"virtual", ClockChoice::kVirtual}};
  std::string video_name;
  std::string clock_name;
  cli.add_option("--video", video_name, "window, terminal or none (headless)")
      ->check(CLI::IsMember({"window", "terminal", "none"}).description(""))
      ->type_name("window|terminal|none");
  cli.add_option("--audio", options.audio, "device, none or wav:FILE")
      ->type_name("device|none|wav:FILE")
      ->check([](const std::string& value) -> std::string {
        if (value == "device" || value == "none") return {};
        if (value.starts_with("wav:") && value.size() > 4) return {};
        return "must be device, none or wav:FILE";
      });
  cli.add_option("--clock", clock_name, "real, or virtual (the default with --video=none)")
      ->check(CLI::IsMember({"real", "virtual"}).description(""))
      ->type_name("real|virtual");
  const CLI::Option* keys =
      cli.add_option("--keys", options.keys_file, "a key script typed into the keyboard")
          ->type_name("FILE")
          ->check(ExistingFileCheck());
  const CLI::Option* data_dir =
      cli.add_option("--data-dir", options.data_dir, "where vurnu.pal and vurnu.kuv are")
          ->type_name("DIR")
          ->check(ExistingDirectoryCheck());
  const CLI::Option* snapshot_dir =
      cli.add_option("--snapshot-dir", options.snapshot_dir,
                     "write the screen as PNG each time the game waits for input")
          ->type_name("DIR");
  const CLI::Option* transcript =
      cli.add_option("--transcript", options.transcript_file, "write the run's text as UTF-8")
          ->type_name("FILE");
  const CLI::Option* speaker_log =
      cli.add_option("--speaker-log", options.speaker_log_file, "log every speaker change")
          ->type_name("FILE");
  cli.add_option("--scale", options.scale, "window size as a multiple of 640x480 (1 to 16)")
      ->type_name("N")
      ->check(CLI::Range(1, 16).description(""));
  cli.add_flag("--fullscreen", options.fullscreen, "start in desktop fullscreen");
  cli.add_flag("--speaker-filter", options.speaker_filter, "sound like a small PC speaker");
  std::vector<std::string> language_codes;
  for (const game::LanguageCode& entry : game::kLanguageCodes) {
    language_codes.emplace_back(entry.code);
  }
  cli.add_option_function<std::string>(
         "--language",
         [&options](const std::string& code) { options.language = *game::LanguageOfCode(code); },
         "the game's texts: fi (the original) or en")
      ->check(CLI::IsMember(language_codes).description(""))
      ->type_name("fi|en");
  if (const std::string missing = FindMissingValue(cli, argc, argv); !missing.empty()) {
    std::cerr << "vurnu: " << missing << '\n' << kUsage;
    return {std::nullopt, 2};
  }
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << cli.help();
    return {std::nullopt, 0};
  } catch (const CLI::CallForVersion&) {
    std::cout << cli.version() << '\n';
    return {std::nullopt, 0};
  } catch (const CLI::ParseError& error) {
    std::cerr << "vurnu: " << error.what() << '\n' << kUsage;
    return {std::nullopt, 2};
  }
  TakePath(keys, options.keys_file);
  TakePath(data_dir, options.data_dir);
  TakePath(snapshot_dir, options.snapshot_dir);
  TakePath(transcript, options.transcript_file);
  TakePath(speaker_log, options.speaker_log_file);
  if (!video_name.empty()) options.video = videos.at(video_name);
  if (!clock_name.empty()) options.clock = clocks.at(clock_name);
  return {options, 0};
}

}  // namespace vurnu::app
