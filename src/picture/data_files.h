// SPDX-License-Identifier: GPL-2.0-or-later
// Where the game finds its data files on a host whose file names may be case-sensitive.
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace vurnu::picture {

// The title picture's name: its files are vurnu.pal and vurnu.kuv.
inline constexpr std::string_view kTitlePicture = "vurnu";
inline constexpr std::string_view kPaletteFileExtension = ".pal";
inline constexpr std::string_view kImageFileExtension = ".kuv";

class DataFiles {
 public:
  // The directories in the order they are searched; the first that holds the file wins.
  // `looked_in`, when not empty, is every directory the choice of them looked at (for
  // messages); by default the same.
  explicit DataFiles(std::vector<std::filesystem::path> directories,
                     std::vector<std::filesystem::path> looked_in = {});

  // The lookup the command line asks for: only `data_directory` when one is given, else the
  // current directory when it holds either of the game's files, else the installed data
  // directory when there is one, else the current directory (where they are then missing).
  // `installed` is where the installed game keeps them (where the program lies, on Windows).
  static DataFiles ForCommandLine(const std::optional<std::filesystem::path>& data_directory,
                                  const std::filesystem::path& installed);
  static DataFiles ForCommandLine(const std::optional<std::filesystem::path>& data_directory);

  // The path to open for `name`: in each directory the lower-case name first, then any name
  // that matches it ignoring case. When no directory holds it, the lower-case name in the first
  // directory, so that opening it fails as the host says.
  std::filesystem::path Find(std::string_view name) const;

  const std::vector<std::filesystem::path>& directories() const { return directories_; }
  const std::vector<std::filesystem::path>& looked_in() const { return looked_in_; }

 private:
  std::vector<std::filesystem::path> directories_;
  std::vector<std::filesystem::path> looked_in_;
};

// The data directory of an installed game.
std::filesystem::path InstalledDataDirectory();

}  // namespace vurnu::picture
