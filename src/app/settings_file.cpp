// SPDX-License-Identifier: GPL-2.0-or-later
#include "app/settings_file.h"
#ifdef _WIN32
#include "frontend/window/known_folder.h"
#endif

#include <cstdlib>
#include <istream>
#include <map>

namespace vurnu::app {

namespace {

// A variable that names a folder: set, not empty and absolute (the XDG rule: a relative
// path is to be ignored).
std::optional<std::filesystem::path> FolderVariable(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  std::filesystem::path folder(value);
  if (!folder.is_absolute()) return std::nullopt;
  return folder;
}

std::string Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return std::string(text.substr(first, last - first + 1));
}

// A value in matching quotes loses them, so that one can end in spaces or be empty.
std::string Unquoted(std::string value) {
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

bool IsSettingName(const std::string& name) {
  if (name.empty()) return false;
  for (const char c : name) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
  }
  return true;
}

}  // namespace

std::optional<std::filesystem::path> DefaultSettingsFile() {
#ifdef _WIN32
  // %APPDATA%\vurnu\vurnu.conf, where Windows keeps a user's settings of a program.
  if (auto app_data = frontend::KnownFolderPath(frontend::KnownFolder::kRoamingAppData)) {
    return *app_data / "vurnu" / "vurnu.conf";
  }
#endif
  std::optional<std::filesystem::path> config_home = FolderVariable("XDG_CONFIG_HOME");
  if (!config_home) {
    const std::optional<std::filesystem::path> home = FolderVariable("HOME");
    if (!home) return std::nullopt;
    config_home = *home / ".config";
  }
  return *config_home / "vurnu" / "vurnu.conf";
}

std::string SettingsFormat::FileName() const {
  if (config_option_->count() > 0) return config_option_->as<std::string>();
  return config_option_->get_default_str();
}

std::vector<CLI::ConfigItem> SettingsFormat::from_config(std::istream& input) const {
  std::vector<CLI::ConfigItem> settings;
  std::map<std::string, int> line_of_name;
  std::string line;
  int line_number = 0;
  while (std::getline(input, line)) {
    ++line_number;
    const auto refuse = [&](const std::string& reason) {
      throw CLI::ConfigError(FileName() + ":" + std::to_string(line_number) + ": " + reason);
    };
    if (line_number == 1 && line.starts_with("\xEF\xBB\xBF")) line.erase(0, 3);
    const std::string text = Trimmed(line);
    if (text.empty() || text.front() == '#' || text.front() == ';') continue;
    const auto equals = text.find('=');
    if (equals == std::string::npos) refuse("not a line of the form name = value: " + text);
    const std::string name = Trimmed(std::string_view(text).substr(0, equals));
    const std::string value = Unquoted(Trimmed(std::string_view(text).substr(equals + 1)));
    if (!IsSettingName(name)) refuse("not a setting's name: " + name);
    if (name == "config" || name == "help" || name == "version") {
      refuse(name + " is no setting (only the command line has it)");
    }
    if (const auto earlier = line_of_name.find(name); earlier != line_of_name.end()) {
      refuse(name + " is set already, on line " + std::to_string(earlier->second));
    }
    if (const std::string problem = check_(name, value); !problem.empty()) {
      refuse(name + " = " + value + ": " + problem);
    }
    line_of_name.emplace(name, line_number);
    CLI::ConfigItem item;
    item.name = name;
    item.inputs = {value};
    settings.push_back(std::move(item));
  }
  return settings;
}

std::string SettingsFormat::to_config(const CLI::App* app, bool default_also,
                                      bool write_description, std::string prefix) const {
  return CLI::ConfigINI().to_config(app, default_also, write_description, std::move(prefix));
}

}  // namespace vurnu::app
