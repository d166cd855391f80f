#include "app/options.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <map>

namespace vurnu::app {

ParseResult ParseOptions(int argc, char** argv) {
  CLI::App cli{"vurnu: Vurnujen talo, the haunted-house adventure", "vurnu"};
  cli.set_version_flag("--version", std::string("vurnu ") + VURNU_VERSION);
  Options options;
  const std::map<std::string, VideoChoice> videos{{"window", VideoChoice::kWindow},
                                                  {"terminal", VideoChoice::kTerminal},
                                                  {"none", VideoChoice::kNone}};
  const std::map<std::string, ClockChoice> clocks{{"real", ClockChoice::kReal},
                                                  {"virtual", ClockChoice::kVirtual}};
  cli.add_option("--video", options.video, "window, terminal or none (headless)")
      ->transform(CLI::CheckedTransformer(videos, CLI::ignore_case));
  cli.add_option("--audio", options.audio, "device, none or wav:FILE")
      ->check([](const std::string& value) -> std::string {
        if (value == "device" || value == "none") return {};
        if (value.starts_with("wav:") && value.size() > 4) return {};
        return "must be device, none or wav:FILE";
      });
  cli.add_option("--clock", options.clock, "real, or virtual (the default with --video=none)")
      ->transform(CLI::CheckedTransformer(clocks, CLI::ignore_case));
  cli.add_option("--keys", options.keys_file, "a key script typed into the keyboard")
      ->check(CLI::ExistingFile);
  cli.add_option("--data-dir", options.data_dir, "where vurnu.pal and vurnu.kuv are")
      ->check(CLI::ExistingDirectory);
  cli.add_option("--snapshot-dir", options.snapshot_dir,
                 "write the screen as PNG each time the game waits for input");
  cli.add_option("--transcript", options.transcript_file, "write the run's text as UTF-8");
  cli.add_option("--speaker-log", options.speaker_log_file, "log every speaker change");
  cli.add_option("--scale", options.scale, "window size as a multiple of 640x480")
      ->check(CLI::Range(1, 16));
  cli.add_flag("--fullscreen", options.fullscreen, "start in desktop fullscreen");
  cli.add_flag("--speaker-filter", options.speaker_filter, "sound like a small PC speaker");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << cli.help();
    return {std::nullopt, 0};
  } catch (const CLI::CallForVersion&) {
    std::cout << cli.version() << '\n';
    return {std::nullopt, 0};
  } catch (const CLI::ParseError& error) {
    std::cerr << "vurnu: " << error.what() << '\n' << cli.help();
    return {std::nullopt, 2};
  }
  return {options, 0};
}

}  // namespace vurnu::app
