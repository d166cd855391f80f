// SPDX-License-Identifier: GPL-2.0-or-later
// The settings file: lines of `name = value` with the long options' own names, read by the
// command-line parser before the command line's own values (which always win).
#pragma once

#include <CLI/CLI.hpp>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vurnu::app {

// Where the settings file is when --config names none: $XDG_CONFIG_HOME/vurnu/vurnu.conf, or
// ~/.config/vurnu/vurnu.conf without it; nothing when neither variable gives a place.
std::optional<std::filesystem::path> DefaultSettingsFile();

// The reason a setting's value is refused (empty when it is good), as the command line would
// give it for --name=value.
using SettingCheck = std::function<std::string(const std::string& name, const std::string& value)>;

// Reads a settings file for CLI::App::config_formatter. A line is blank, a comment (starting
// with # or ;) or `name = value`; the value is the rest of the line, quotes around it optional.
// A line that is none of these, a name that is no setting, a name set twice or a refused value
// throws CLI::ConfigError naming the file and the line.
class SettingsFormat : public CLI::Config {
 public:
  // `config_option` is the option that names the file (its default is the default file).
  SettingsFormat(const CLI::Option* config_option, SettingCheck check)
      : config_option_(config_option), check_(std::move(check)) {}

  std::vector<CLI::ConfigItem> from_config(std::istream& input) const override;
  std::string to_config(const CLI::App* app, bool default_also, bool write_description,
                        std::string prefix) const override;

 private:
  std::string FileName() const;

  const CLI::Option* config_option_;
  SettingCheck check_;
};

}  // namespace vurnu::app
