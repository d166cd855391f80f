// SPDX-License-Identifier: GPL-2.0-or-later
#include "picture/data_files.h"

#include <algorithm>
#include <string>
#include <system_error>

namespace vurnu::picture {
namespace {

char AsciiLower(char c) {
  return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string AsciiLowerCase(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(), AsciiLower);
  return lower;
}

bool IsRegularOrLink(const std::filesystem::path& path) {
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  return !error && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

std::optional<std::filesystem::path> FindIn(const std::filesystem::path& directory,
                                            const std::string& lower_name) {
  const std::filesystem::path exact = directory / lower_name;
  if (IsRegularOrLink(exact)) return exact;
  // Any case: the alphabetically first match, so the choice does not depend on the directory
  // order of the host's file system.
  std::vector<std::filesystem::path> matches;
  std::error_code error;
  for (std::filesystem::directory_iterator entry(directory, error), end; !error && entry != end;
       entry.increment(error)) {
    const std::string entry_name = entry->path().filename().string();
    if (AsciiLowerCase(entry_name) == lower_name && IsRegularOrLink(entry->path())) {
      matches.push_back(entry->path());
    }
  }
  if (matches.empty()) return std::nullopt;
  return *std::min_element(matches.begin(), matches.end());
}

}  // namespace

DataFiles::DataFiles(std::vector<std::filesystem::path> directories,
                     std::vector<std::filesystem::path> looked_in)
    : directories_(std::move(directories)), looked_in_(std::move(looked_in)) {
  if (directories_.empty()) directories_.emplace_back(".");
  if (looked_in_.empty()) looked_in_ = directories_;
}

DataFiles DataFiles::ForCommandLine(const std::optional<std::filesystem::path>& data_directory) {
  return ForCommandLine(data_directory, InstalledDataDirectory());
}

DataFiles DataFiles::ForCommandLine(const std::optional<std::filesystem::path>& data_directory,
                                    const std::filesystem::path& installed) {
  if (data_directory) return DataFiles({*data_directory});
  // The pair is taken from one place: the current directory when it holds either file (so a
  // missing one is reported), else the installed game's own.
  const std::filesystem::path current(".");
  const std::string base(kTitlePicture);
  if (FindIn(current, base + std::string(kPaletteFileExtension)) ||
      FindIn(current, base + std::string(kImageFileExtension))) {
    return DataFiles({current});
  }
  // A game that was never installed has no such directory: the files are missing here.
  std::error_code error;
  const std::vector<std::filesystem::path> looked_in{current, installed};
  if (!std::filesystem::is_directory(installed, error)) return DataFiles({current}, looked_in);
  return DataFiles({installed}, looked_in);
}

std::filesystem::path DataFiles::Find(std::string_view name) const {
  const std::string lower_name = AsciiLowerCase(name);
  for (const std::filesystem::path& directory : directories_) {
    if (auto found = FindIn(directory, lower_name)) return *found;
  }
  return directories_.front() / lower_name;
}

std::filesystem::path InstalledDataDirectory() {
  // Relative to the executable first (bin/../share/vurnu), so an installed tree can be moved.
  std::error_code error;
  const std::filesystem::path executable = std::filesystem::read_symlink("/proc/self/exe", error);
  if (!error) {
    std::filesystem::path beside = executable.parent_path().parent_path() / "share" / "vurnu";
    if (std::filesystem::is_directory(beside, error)) return beside;
  }
#ifdef VURNU_INSTALLED_DATA_DIR
  return std::filesystem::path(VURNU_INSTALLED_DATA_DIR);
#else
  return std::filesystem::path("/usr/local/share/vurnu");
#endif
}

}  // namespace vurnu::picture
