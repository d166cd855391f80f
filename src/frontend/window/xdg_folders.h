// SPDX-License-Identifier: GPL-2.0-or-later
// The folders a desktop game keeps its own files in, as the XDG base directory and user
// directory rules name them: the window's remembered state and the screenshots.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

namespace vurnu::frontend {

// An environment variable's value, or null when it is not set.
using EnvironmentLookup = std::function<const char*(const char* name)>;

// The process's own environment.
const char* ProcessEnvironment(const char* name);

// $XDG_STATE_HOME/vurnu, else ~/.local/state/vurnu; nothing when neither gives a place.
std::optional<std::filesystem::path> StateFolder(const EnvironmentLookup& environment);

// $XDG_PICTURES_DIR/vurnu, else the pictures folder that user-dirs.dirs (in $XDG_CONFIG_HOME,
// else ~/.config) names, else ~/Pictures/vurnu; nothing when none gives a place.
std::optional<std::filesystem::path> ScreenshotFolder(const EnvironmentLookup& environment);

// The pictures folder in the text of a user-dirs.dirs file, whose lines the shell could source:
// XDG_PICTURES_DIR="$HOME/Pictures" or an absolute path in double quotes, with backslash before
// a quote, a backslash, $ or `. Only $HOME at the start is expanded; anything else that a shell
// would expand, or a relative path, is not taken.
std::optional<std::filesystem::path> PicturesFolderOfUserDirs(std::string_view text,
                                                              const std::filesystem::path& home);

}  // namespace vurnu::frontend
