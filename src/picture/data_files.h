// SPDX-License-Identifier: GPL-2.0-or-later
// Where the game finds its data files on a host whose file names may be case-sensitive.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace vurnu::picture {

class DataFiles {
 public:
  // The directories in the order they are searched; the first that holds the file wins.
  explicit DataFiles(std::vector<std::filesystem::path> directories);

  // The lookup the command line asks for: only `data_directory` when one is given, else the
  // current directory when it holds either of the game's files, else the installed data
  // directory when there is one, else the current directory (where they are then missing).
  static DataFiles ForCommandLine(const std::optional<std::filesystem::path>& data_directory);

  // The path to open for `name`: in each directory the lower-case name first, then any name
  // that matches it ignoring case. When no directory holds it, the lower-case name in the first
  // directory, so that opening it fails as the host says.
  std::filesystem::path Find(std::string_view name) const;

  const std::vector<std::filesystem::path>& directories() const { return directories_; }

 private:
  std::vector<std::filesystem::path> directories_;
};

// The data directory of an installed game.
std::filesystem::path InstalledDataDirectory();

}  // namespace vurnu::picture
