// SPDX-License-Identifier: GPL-2.0-or-later
#include "frontend/window/xdg_folders.h"

#ifdef _WIN32
#include "frontend/window/known_folder.h"
#endif

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace vurnu::frontend {
namespace {

constexpr const char* kAppFolder = "vurnu";

// A variable that names a folder: set, not empty and absolute (a relative one is ignored, as
// the XDG rules say).
std::optional<std::filesystem::path> FolderVariable(const EnvironmentLookup& environment,
                                                    const char* name) {
  const char* value = environment(name);
  if (value == nullptr || *value == '\0') return std::nullopt;
  std::filesystem::path path(value);
  if (!path.is_absolute()) return std::nullopt;
  return path;
}

std::string_view Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// The value between the double quotes, its backslash escapes undone; nothing when a shell would
// expand something in it other than a leading $HOME.
std::optional<std::filesystem::path> QuotedFolder(std::string_view quoted,
                                                  const std::filesystem::path& home) {
  if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') return std::nullopt;
  std::string_view inside = quoted.substr(1, quoted.size() - 2);
  std::string path;
  constexpr std::string_view kHome = "$HOME";
  if (inside.starts_with(kHome) && (inside.size() == kHome.size() || inside[kHome.size()] == '/')) {
    if (home.empty()) return std::nullopt;
    path = home.string();
    inside.remove_prefix(kHome.size());
  }
  for (std::size_t i = 0; i < inside.size(); ++i) {
    const char c = inside[i];
    if (c == '\\') {
      if (i + 1 == inside.size()) return std::nullopt;
      path.push_back(inside[++i]);
    } else if (c == '$' || c == '`' || c == '"') {
      return std::nullopt;
    } else {
      path.push_back(c);
    }
  }
  std::filesystem::path folder(path);
  if (!folder.is_absolute()) return std::nullopt;
  return folder;
}

std::optional<std::filesystem::path> ReadUserDirsPictures(const EnvironmentLookup& environment,
                                                          const std::filesystem::path& home) {
  std::optional<std::filesystem::path> config = FolderVariable(environment, "XDG_CONFIG_HOME");
  if (!config && !home.empty()) config = home / ".config";
  if (!config) return std::nullopt;
  std::ifstream file(*config / "user-dirs.dirs", std::ios::binary);
  if (!file) return std::nullopt;
  std::ostringstream text;
  text << file.rdbuf();
  return PicturesFolderOfUserDirs(text.str(), home);
}

}  // namespace

const char* ProcessEnvironment(const char* name) {
  return std::getenv(name);
}

std::optional<std::filesystem::path> StateFolder(const EnvironmentLookup& environment) {
#ifdef _WIN32
  if (auto local = KnownFolderPath(KnownFolder::kLocalAppData)) return *local / kAppFolder;
#endif
  if (auto state = FolderVariable(environment, "XDG_STATE_HOME")) return *state / kAppFolder;
  if (auto home = FolderVariable(environment, "HOME")) {
    return *home / ".local" / "state" / kAppFolder;
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> ScreenshotFolder(const EnvironmentLookup& environment) {
#ifdef _WIN32
  if (auto pictures = KnownFolderPath(KnownFolder::kPictures)) return *pictures / kAppFolder;
#endif
  if (auto pictures = FolderVariable(environment, "XDG_PICTURES_DIR")) {
    return *pictures / kAppFolder;
  }
  const std::filesystem::path home = FolderVariable(environment, "HOME").value_or("");
  if (auto pictures = ReadUserDirsPictures(environment, home)) return *pictures / kAppFolder;
  if (home.empty()) return std::nullopt;
  return home / "Pictures" / kAppFolder;
}

std::optional<std::filesystem::path> PicturesFolderOfUserDirs(std::string_view text,
                                                              const std::filesystem::path& home) {
  constexpr std::string_view kName = "XDG_PICTURES_DIR=";
  std::optional<std::filesystem::path> found;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    const std::string_view line = Trimmed(text.substr(0, end));
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.starts_with(kName)) continue;
    // The last assignment wins, as when the shell sources the file.
    found = QuotedFolder(line.substr(kName.size()), home);
  }
  return found;
}

}  // namespace vurnu::frontend
