// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/options.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <map>

#include "app/missing_value.h"
#include "app/settings_file.h"
#include "app/utf8_path.h"

namespace vurnu::app {

namespace {

constexpr const char* kUsage =
    "usage: vurnu [--video=window|terminal|text|none] [--audio=device|none|wav:FILE]\n"
    "             [--clock=real|virtual] [--keys=FILE] [--record-keys=FILE]\n"
    "             [--record-audio=FILE] [--data-dir=DIR] [--snapshot-dir=DIR]\n"
    "             [--transcript=FILE] [--speaker-log=FILE] [--scale=N] [--fullscreen]\n"
    "             [--scaling=sharp|integer] [--speaker-filter] [--volume=0..100]\n"
    "             [--language=fi|en] [--config=FILE] [--help] [--version]\n";

// The names of --video's, --clock's and --scaling's values, turned into choices once parsing is
// done.
struct ChoiceNames {
  std::string video;
  std::string clock;
  std::string scaling;
};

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

// The paths of the options that name files, made again from their UTF-8 text: CLI11 makes a
// path from a string as the host's narrow strings go (the ANSI code page, on Windows).
void TakePaths(const CLI::App& cli, Options& options) {
  const std::pair<const char*, std::optional<std::filesystem::path>*> paths[] = {
      {"--keys", &options.keys_file},
      {"--record-keys", &options.record_keys_file},
      {"--data-dir", &options.data_dir},
      {"--snapshot-dir", &options.snapshot_dir},
      {"--transcript", &options.transcript_file},
      {"--speaker-log", &options.speaker_log_file},
      {"--record-audio", &options.record_audio_file}};
  for (const auto& [name, path] : paths) {
    const CLI::Option* option = cli.get_option(name);
    if (option->count() > 0 && !option->results().empty()) {
      *path = PathFromUtf8(option->results().back());
    }
  }
}

// Every option but --config, --help and --version, so that a settings file's value can be
// checked on an app of its own.
void AddOptions(CLI::App& cli, Options& options, ChoiceNames& names) {
  cli.add_option("--video", names.video,
                 "window, terminal, text (plain lines, keys as typed) or none (headless)")
      ->check(CLI::IsMember({"window", "terminal", "text", "none"}).description(""))
      ->type_name("window|terminal|text|none");
  cli.add_option("--audio", options.audio, "device, none or wav:FILE")
      ->type_name("device|none|wav:FILE")
      ->check([](const std::string& value) -> std::string {
        if (value == "device" || value == "none") return {};
        if (value.starts_with("wav:") && value.size() > 4) return {};
        return "must be device, none or wav:FILE";
      });
  cli.add_option("--clock", names.clock, "real, or virtual (the default with --video=none)")
      ->check(CLI::IsMember({"real", "virtual"}).description(""))
      ->type_name("real|virtual");
  cli.add_option("--keys", options.keys_file, "a key script typed into the keyboard")
      ->type_name("FILE")
      ->check(ExistingFileCheck());
  cli.add_option("--record-keys", options.record_keys_file,
                 "write every key the game receives as a key script")
      ->type_name("FILE");
  cli.add_option("--data-dir", options.data_dir, "where vurnu.pal and vurnu.kuv are")
      ->type_name("DIR")
      ->check(ExistingDirectoryCheck());
  cli.add_option("--snapshot-dir", options.snapshot_dir,
                 "write the screen as PNG each time the game waits for input")
      ->type_name("DIR");
  cli.add_option("--transcript", options.transcript_file, "write the run's text as UTF-8")
      ->type_name("FILE");
  cli.add_option("--speaker-log", options.speaker_log_file, "log every speaker change")
      ->type_name("FILE");
  cli.add_option("--record-audio", options.record_audio_file,
                 "write the sound to a WAV file as the audio device plays it")
      ->type_name("FILE");
  cli.add_option("--scale", options.scale, "window size as a multiple of 640x480 (1 to 16)")
      ->type_name("N")
      ->check(CLI::Range(1, 16).description(""));
  cli.add_flag("--fullscreen", options.fullscreen, "start in desktop fullscreen");
  cli.add_option("--scaling", names.scaling,
                 "sharp (fills the window) or integer (whole multiples, black borders)")
      ->check(CLI::IsMember({"sharp", "integer"}).description(""))
      ->type_name("sharp|integer");
  cli.add_flag("--speaker-filter", options.speaker_filter, "sound like a small PC speaker");
  cli.add_option("--volume", options.volume_percent,
                 "the sound's volume in percent (Ctrl+Up, Ctrl+Down and Ctrl+Del change it)")
      ->type_name("0..100")
      ->check(CLI::Range(0, 100).description(""));
  std::vector<std::string> language_codes;
  language_codes.reserve(std::size(game::kLanguageCodes));
  for (const game::LanguageCode& entry : game::kLanguageCodes) {
    language_codes.emplace_back(entry.code);
  }
  cli.add_option_function<std::string>(
         "--language",
         [&options](const std::string& code) { options.language = *game::LanguageOfCode(code); },
         "the game's texts: fi (the original) or en")
      ->check(CLI::IsMember(language_codes).description(""))
      ->type_name("fi|en");
}

// A settings file's value, checked as the command line would check --name=value.
std::string CheckSetting(const std::string& name, const std::string& value) {
  CLI::App cli;
  Options options;
  ChoiceNames names;
  AddOptions(cli, options, names);
  const CLI::Option* option = cli.get_option_no_throw("--" + name);
  if (option == nullptr) return "no such setting";
  if (value.empty()) return "needs a value";
  std::vector<std::string> arguments{"--" + name + "=" + value};
  try {
    cli.parse(arguments);
  } catch (const CLI::ParseError& error) {
    // The setting is named on its line already.
    std::string reason = error.what();
    if (const std::string prefix = "--" + name + ": "; reason.starts_with(prefix)) {
      reason.erase(0, prefix.size());
    }
    return reason;
  }
  return {};
}

}  // namespace

ParseResult ParseOptions(int argc, char** argv,
                         const std::optional<std::filesystem::path>& settings_file) {
  CLI::App cli{"vurnu: Vurnujen talo, the haunted-house adventure", "vurnu"};
  const CLI::Option* version =
      cli.set_version_flag("--version", std::string("vurnu ") + VURNU_VERSION);
  cli.footer(
      "Keys besides the game's: Ctrl+Up and Ctrl+Down louder and quieter, Ctrl+Del mute (in the\n"
      "window and the terminal); Alt+Enter fullscreen and Ctrl+F5 a screenshot (in the window).\n"
      "See vurnu(6) for the keys, the settings file and the key scripts.");
  Options options;
  ChoiceNames names;
  AddOptions(cli, options, names);
  CLI::Option* config =
      cli.set_config("--config", settings_file ? settings_file->string() : std::string(),
                     "the settings file: name = value lines with the long options' names");
  config->type_name("FILE");
  cli.config_formatter(std::make_shared<SettingsFormat>(config, CheckSetting));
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
  } catch (const CLI::ConfigError& error) {
    // The settings file is read before the help and version flags are acted on: they still
    // answer when the file has a fault.
    if (cli.get_help_ptr()->count() > 0) {
      std::cout << cli.help();
      return {std::nullopt, 0};
    }
    if (version->count() > 0) {
      std::cout << cli.version() << '\n';
      return {std::nullopt, 0};
    }
    std::cerr << "vurnu: " << error.what() << '\n';
    return {std::nullopt, 2};
  } catch (const CLI::FileError&) {
    // Only a file named by --config must be there.
    std::cerr << "vurnu: cannot read the settings file " << config->as<std::string>() << '\n';
    return {std::nullopt, 2};
  } catch (const CLI::ParseError& error) {
    std::cerr << "vurnu: " << error.what() << '\n' << kUsage;
    return {std::nullopt, 2};
  }
  const std::map<std::string, VideoChoice> videos{{"window", VideoChoice::kWindow},
                                                  {"terminal", VideoChoice::kTerminal},
                                                  {"text", VideoChoice::kText},
                                                  {"none", VideoChoice::kNone}};
  const std::map<std::string, ScalingChoice> scalings{{"sharp", ScalingChoice::kSharp},
                                                      {"integer", ScalingChoice::kInteger}};
  const std::map<std::string, ClockChoice> clocks{{"real", ClockChoice::kReal},
                                                  {"virtual", ClockChoice::kVirtual}};
  TakePaths(cli, options);
  if (!names.video.empty()) options.video = videos.at(names.video);
  if (!names.clock.empty()) options.clock = clocks.at(names.clock);
  if (!names.scaling.empty()) options.scaling = scalings.at(names.scaling);
  if (options.record_audio_file && options.audio != "device") {
    std::cerr << "vurnu: --record-audio records what the audio device plays: it needs "
                 "--audio=device, not --audio="
              << options.audio << '\n'
              << kUsage;
    return {std::nullopt, 2};
  }
  return {options, 0};
}

}  // namespace vurnu::app
