// SPDX-License-Identifier: GPL-2.0-or-later
// The command line of vurnu.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "game/language.h"

namespace vurnu::app {

enum class VideoChoice { kDefault, kWindow, kTerminal, kText, kNone };
// How the window scales the screen: sharp (whole multiples, then smoothly to the window) or
// integer (whole multiples only, black borders around).
enum class ScalingChoice { kSharp, kInteger };
enum class ClockChoice { kDefault, kReal, kVirtual };

struct Options {
  VideoChoice video = VideoChoice::kDefault;
  std::string audio = "device";  // device | none | wav:FILE
  ClockChoice clock = ClockChoice::kDefault;
  std::optional<std::filesystem::path> keys_file;
  std::optional<std::filesystem::path> record_keys_file;
  std::optional<std::filesystem::path> data_dir;
  std::optional<std::filesystem::path> snapshot_dir;
  std::optional<std::filesystem::path> transcript_file;
  std::optional<std::filesystem::path> speaker_log_file;
  std::optional<std::filesystem::path> record_audio_file;
  int scale = 0;  // 0: fit the desktop
  bool fullscreen = false;
  ScalingChoice scaling = ScalingChoice::kSharp;
  bool speaker_filter = false;
  int volume_percent = 100;
  game::Language language = game::Language::kFinnish;
};

struct ParseResult {
  std::optional<Options> options;  // nullopt: exit with exit_code after printing
  int exit_code = 0;
};

// Reads `settings_file` (when it exists; see settings_file.h) or the file --config names,
// then the command line, which wins. Prints help, version or a one-line reason with the usage
// itself; bad options and a fault in the settings file give exit code 2.
ParseResult ParseOptions(int argc, char** argv,
                         const std::optional<std::filesystem::path>& settings_file);

}  // namespace vurnu::app
